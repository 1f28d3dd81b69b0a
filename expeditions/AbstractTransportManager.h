#pragma once
/// The base of the transport managers (the expedition trucks are the one kind): what the
/// expedition panel and the main screen ask of a fleet. The base answers as a fleet with
/// no vehicles would.

#include <string>
#include <vector>

#include "core/MainRefs.h"
#include "core/vocabulary/EnumParse.h"

namespace ash {

class AbstractTransport;

class AbstractTransportManager : public MainRefs {
public:
    TransportManagerType transportManagerType = TransportManagerType::none;  ///< designer-set; not read
    std::string status;  ///< the text on the expedition button (a localisation term)

    template <class F>
    static void Describe(F& f) {
        f.Field("transportManagerType", &AbstractTransportManager::transportManagerType);
    }

    // ---- virtual operations, in slot order ----
    /// Sends `count` survivors to the vehicles for a journey of `type`; nothing here.
    virtual void CreateTransportTarget(TrasportTargetType type, int32_t count) {}
    /// Fuel one passenger costs, units; 0 here.
    virtual float GetFuelToPersCount() { return 0.0f; }
    /// The vehicles, in designer order; none here.
    virtual std::vector<AbstractTransport*> GetTransportList() { return {}; }
    /// Resumes the vehicles' journeys after a load; nothing here.
    virtual void SetTransportsStates() {}
    /// Whether a new journey may start; true here.
    virtual bool GetButtonState() { return true; }
    /// A button of the load offer was pressed; nothing here.
    virtual void OnClickSomeBtn(int32_t value) {}
};

}  // namespace ash
