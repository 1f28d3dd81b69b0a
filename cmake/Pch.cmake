# Precompiled headers: nearly every file of the project sees the JSON library and the
# standard containers through the scene's field tables, so building them once per target
# instead of once per file halves the build on a small machine.
set(ASHGROVE_PCH_HEADERS
  <nlohmann/json.hpp> <algorithm> <cmath> <cstdint> <functional> <map> <memory>
  <optional> <string> <string_view> <unordered_map> <utility> <vector>)
function(ashgrove_pch target)
  if(ASHGROVE_PCH)
    target_precompile_headers(${target} PRIVATE ${ASHGROVE_PCH_HEADERS} ${ARGN})
  endif()
endfunction()
