/*
 * Debug output that stays silent until switched on: changing toggle alone has no effect until
 * SetLogEnable copies it into isLoggingEnable, which both Log overloads check first.
 */
#include "core/Logger.h"

#include <string>

#include "core/Main.h"
#include "platform/log/DebugLog.h"

namespace ash {

void Logger::Awake() {
    // Set comes before the registration because that call may complete the count and run the whole
    // start-up before it returns.
    engine().managers().Set(this);
    Main::RegisterSharedObject(this);
}

void Logger::OnDestroy() {
    engine().managers().Remove(this);
}

bool Logger::CallMethod(std::string_view name) {
    if (name == "SetLogEnable") {
        SetLogEnable();
        return true;
    }
    return MainRefs::CallMethod(name);
}

void Logger::SetLogEnable() { isLoggingEnable = toggle; }

void Logger::Log(std::string_view tag, std::string_view text, int stream) {
    if (!isLoggingEnable) return;
    Debug::Log("[" + std::string(tag) + "] " + std::string(text));
    isLogged = true;
}

void Logger::Log(std::string_view tag, std::string_view text, std::string_view parameter, int stream) {
    if (!isLoggingEnable) return;
    Debug::Log("[" + std::string(tag) + "] " + std::string(text) + ": " + std::string(parameter));
    isLogged = true;
}

}  // namespace ash
