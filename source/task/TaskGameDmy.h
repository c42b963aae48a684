#pragma once
// The dummy game scene, reached only from the debug menu: an empty application stepped each
// frame; it never ends by itself, so it lasts until the window is closed.

#include <cstdint>
#include <memory>

#include "zql/schedule/Function.h"

class CApplication {
public:
    virtual ~CApplication() = default;
    // One frame of the application: nothing.
    void Step() {}
};

class CTaskGameDmy final : public zql::schedule::CFunction {
public:
    CTaskGameDmy() : application_(std::make_unique<CApplication>()) {}
    void Update(std::uint32_t phaseBit) override;

private:
    std::unique_ptr<CApplication> application_;
};
