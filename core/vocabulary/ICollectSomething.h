#pragma once
/// The fallback job finder of the task scheduler.

namespace ash {

class ResourceManager;
class AbstractResourceCollector;

class ICollectSomething {
public:
    virtual ~ICollectSomething() = default;
    /// 1. Gives the survivor some work; answers the amount of work given, 0 when none.
    virtual float CheckSomethingToCollect(ResourceManager* resourceManager, AbstractResourceCollector* collector) = 0;
};

}  // namespace ash
