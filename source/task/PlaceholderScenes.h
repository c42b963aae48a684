#pragma once
// The scenes the game names but does not have (configuration, miscellany, recollection,
// sound): each draws nothing and ends on a double click, going back to the title, or to the
// debug menu when that is where the game came from.

#include <cstdint>

#include "zql/schedule/Function.h"

// One placeholder scene; `Scene` gives its trace text. Current is the live instance.
template <class Scene>
class CPlaceholderTask : public zql::schedule::CFunction {
public:
    static inline CPlaceholderTask* Current = nullptr;

    CPlaceholderTask() { Current = this; }
    ~CPlaceholderTask() override { Current = nullptr; }

    void Update(std::uint32_t phaseBit) override;
    void Step();
};

class CTaskConfig final : public CPlaceholderTask<CTaskConfig> {
public:
    static constexpr const char* kTrace = "Config\n";
};

class CTaskIroiro final : public CPlaceholderTask<CTaskIroiro> {
public:
    static constexpr const char* kTrace = "Iroiro\n";
};

class CTaskKaisou final : public CPlaceholderTask<CTaskKaisou> {
public:
    static constexpr const char* kTrace = "Kaisou\n";
};

class CTaskSound final : public CPlaceholderTask<CTaskSound> {
public:
    static constexpr const char* kTrace = "Sound\n";
};

extern template class CPlaceholderTask<CTaskConfig>;
extern template class CPlaceholderTask<CTaskIroiro>;
extern template class CPlaceholderTask<CTaskKaisou>;
extern template class CPlaceholderTask<CTaskSound>;
