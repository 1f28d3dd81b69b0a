#pragma once
/// The switchable log the save manager writes through. Each line is
/// "[<tag>] <text>" or "[<tag>] <text>: <parameter>", written to the debug log when
/// logging is on.

#include <string_view>

#include "core/MainRefs.h"
#include "core/SharedManager.h"

namespace ash {

class Logger : public MainRefs, public SharedManager<Logger> {
    ASH_COMPONENT(Logger)
public:
    bool isLoggingEnable = false;
    /// The state of the on/off control of the debug screen.
    bool toggle = false;
    int streamNum = 0;
    bool isLogged = false;  ///< a line has been written

    template <class F>
    static void Describe(F& f) {
        f.Field("isLoggingEnable", &Logger::isLoggingEnable);
        f.Field("toggle", &Logger::toggle);
        f.Field("streamNum", &Logger::streamNum);
    }

    void Awake() override;
    void OnDestroy() override;
    bool CallMethod(std::string_view name) override;

    /// Bound to the toggle: copies its state into isLoggingEnable.
    void SetLogEnable();
    /// Writes "[tag] text" when logging is on.
    /// @param[in] tag  the caller's class name
    void Log(std::string_view tag, std::string_view text, int stream = 0);
    /// Writes "[tag] text: parameter" when logging is on.
    void Log(std::string_view tag, std::string_view text, std::string_view parameter, int stream = 0);
};

}  // namespace ash
