#pragma once
/// .NET type names as the format carries them: assembly-qualified generic arguments
/// ("System.Collections.Generic.List`1[[CraftItemData, Game, Version=…]]") are built for
/// writing and reduced to a form without assemblies for matching on reading.

#include <initializer_list>
#include <string>
#include <string_view>

namespace ash::nrbf {

/// The core library's full name, as written in generic arguments of system types.
inline constexpr std::string_view kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

/// "name, assembly".
std::string QualifiedName(std::string_view typeName, std::string_view assembly);

/// "base`N[[arg1],[arg2]]" from assembly-qualified arguments.
std::string GenericName(std::string_view genericBase, std::initializer_list<std::string> qualifiedArgs);

/// The name with every generic argument's assembly removed:
/// "System.Collections.Generic.List`1[[CraftItemData, Game, Version=1.0.0.0]]" becomes
/// "System.Collections.Generic.List`1[[CraftItemData]]". A name that does not parse as a
/// type name comes back unchanged (it then matches nothing the reader expects).
std::string StripAssemblies(std::string_view typeName);

}  // namespace ash::nrbf
