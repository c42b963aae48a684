#pragma once
// The debug menu's rows that do something: a command, and value items (on/off, integer,
// float) that read and write a variable or go through a getter/setter handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "zql/debug/MenuElement.h"

namespace zql::debug {

// A command: entering the row calls the function and leaves it at once.
class CMenuItemCallbackFuncVoidNoData : public CMenuItemSimple {
public:
    CMenuItemCallbackFuncVoidNoData(std::string name, std::function<void()> function);
    bool Update(MenuContext& context) override;

private:
    std::function<void()> function_;
};

// Reads and writes a value on behalf of a value item.
template <class T>
class CGSHandler {
public:
    virtual ~CGSHandler() = default;
    virtual T Get() = 0;
    virtual void Set(T value) = 0;
};

// A named row with a value drawn after the name.
class CMenuItemValueBase : public CMenuItemSimple {
public:
    using CMenuItemSimple::CMenuItemSimple;
    void Draw(const MenuContext& context) override;
    virtual void DrawValue(const MenuContext& context) = 0;
};

// On or off; entering the row flips it and leaves it.
class CMenuItemBool : public CMenuItemValueBase {
public:
    // The texts are not copied: they must outlive the item.
    CMenuItemBool(std::string name, bool* variable, const char* onText, const char* offText);
    CMenuItemBool(std::string name, std::unique_ptr<CGSHandler<bool>> handler, const char* onText,
                  const char* offText);

    bool GetValue();
    void SetValue(bool value);
    bool Update(MenuContext& context) override;
    void DrawValue(const MenuContext& context) override;

private:
    const char* onText_;
    const char* offText_;
    bool* variable_ = nullptr;
    std::unique_ptr<CGSHandler<bool>> handler_;
};

// An integer edited while decide is held: left and right step it (by the fast step times
// the step with fast held, to a bound with to-bound held), within the minimum and maximum.
class CMenuItemInt : public CMenuItemValueBase {
public:
    CMenuItemInt(std::string name, std::int32_t* variable, std::int32_t minimum, std::int32_t maximum,
                 std::int32_t step, std::int32_t fastStep);
    CMenuItemInt(std::string name, std::unique_ptr<CGSHandler<std::int32_t>> handler, std::int32_t minimum,
                 std::int32_t maximum, std::int32_t step, std::int32_t fastStep);

    std::int32_t GetValue();
    void SetValue(std::int32_t value);
    bool Update(MenuContext& context) override;
    void DrawValue(const MenuContext& context) override;

private:
    std::int32_t minimum_, maximum_, step_, fastStep_;
    std::int32_t* variable_ = nullptr;
    std::unique_ptr<CGSHandler<std::int32_t>> handler_;
};

// A float edited as the integer item is, also with the analog axis when no direction fires.
class CMenuItemFloat : public CMenuItemValueBase {
public:
    // The printf format of the value (one float conversion) is not copied.
    CMenuItemFloat(std::string name, float* variable, float minimum, float maximum, float step, float fastStep,
                   const char* format);

    float GetValue();
    void SetValue(float value);
    bool Update(MenuContext& context) override;
    void DrawValue(const MenuContext& context) override;

private:
    float minimum_, maximum_, step_, fastStep_;
    const char* format_;
    float* variable_ = nullptr;
};

// The value column's width for a float format: as many characters as the format's width
// field plus one, at most 20 ("%7.3f" measures "23456789").
std::string FloatMeasureText(const char* format);

}  // namespace zql::debug
