#pragma once
// A generated city for benchmarks and the recorded-dump test: a 200 m square map with the
// game context and its managers, the survivor item, three storages, `items` buildings on a
// grid around the middle, `producers` heaps, scrap piles and bushes scattered over the
// whole map, and `survivors` survivors scattered too. Every building is ordered at once,
// each taking survivors/items workers, and is ordered again whenever it completes a level,
// so the crowd never runs out of work. One frame is one physics step (0.02 s).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/scene/Ref.h"

namespace ash {
class ItemImprovement;
class HumanCollector;
}  // namespace ash

namespace ash::test {

class City {
public:
    /// Builds the city and runs its first frame; `seed` seeds the engine's generator,
    /// which also scatters producers and survivors.
    City(int survivors, int producers, int items, uint64_t seed);

    /// One frame (one physics step); buildings that reached their level are ordered again.
    void Step();
    /// Steps for `seconds` simulated seconds (rounded to whole 0.02 s steps).
    void Run(double seconds);

    Engine& engine() { return *engine_; }
    /// Levels completed by buildings since the city was built.
    long long levels() const { return levels_; }
    /// Survivors that have a job right now.
    int Busy() const;

private:
    static void OrderAgain(ItemImprovement* item);

    std::unique_ptr<Engine> engine_;
    std::vector<Ref<ItemImprovement>> items_;
    std::vector<Ref<HumanCollector>> survivors_;
    long long levels_ = 0;
};

}  // namespace ash::test
