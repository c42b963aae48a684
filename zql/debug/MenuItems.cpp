/*
 * Implements the menu rows: a command row, an on/off row, and integer and float rows. The value
 * rows read and write through a handler or a raw variable, and each sizes its value column once in
 * its constructor. The integer and float rows edit only while decide is held. They take a
 * direction from MenuRepeat (the float row can also use the analog axis), scale it by the step and
 * the fast step, and clamp the result to their bounds.
 */
#include "zql/debug/MenuItems.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "zql/debug/MenuInput.h"

namespace zql::debug {

namespace {

// Twenty digits; FloatMeasureText takes a tail of it as long as the format's width field plus one.
constexpr std::string_view kDigits = "01234567890123456789";
constexpr char kIntMeasureText[] = "12345678";
// A float step smaller than this moves nothing, and does not jump to a bound either.
constexpr float kFloatStepEpsilon = 0.0001f;

// With minimum above maximum the second test runs last, so the result is maximum.
template <class T>
T Clamp(T value, T minimum, T maximum) {
    if (value < minimum) value = minimum;
    if (value > maximum) value = maximum;
    return value;
}

}  // namespace

std::string FloatMeasureText(const char* format) {
    std::size_t n = 0;
    if (format && *format) {
        // Reads the digits right after the first character, which are the 7 of "%7.3f". The bound
        // on n stops a long digit run before n can wrap.
        for (const char* p = format + 1; std::isdigit(static_cast<unsigned char>(*p)) && n <= kDigits.size(); ++p) {
            n = n * 10 + static_cast<std::size_t>(*p - '0');
        }
    }
    // Example: "%7.3f" gives n = 7, then 8, so the text is the last 8 digits, "23456789". An empty
    // or null format, or "%f", gives n = 1 and the text "9".
    n = std::min(n + 1, kDigits.size());
    return std::string(kDigits.substr(kDigits.size() - n));
}

CMenuItemCallbackFuncVoidNoData::CMenuItemCallbackFuncVoidNoData(std::string name, std::function<void()> function)
    : CMenuItemSimple(std::move(name)), function_(std::move(function)) {}

bool CMenuItemCallbackFuncVoidNoData::Update(MenuContext&) {
    if (function_) function_();
    return false;
}

void CMenuItemValueBase::Draw(const MenuContext& context) {
    DrawMenuTextLeft(context, GetName());
    DrawValue(context);
}

CMenuItemBool::CMenuItemBool(std::string name, bool* variable, const char* onText, const char* offText)
    : CMenuItemValueBase(std::move(name)), onText_(onText ? onText : ""), offText_(offText ? offText : ""),
      variable_(variable) {
    // Null texts become empty, and the column is as wide as the wider of the two texts, so either
    // value fits.
    valueWidth_ = std::max(MenuHostTextWidth(onText_), MenuHostTextWidth(offText_));
}

CMenuItemBool::CMenuItemBool(std::string name, std::unique_ptr<CGSHandler<bool>> handler, const char* onText,
                             const char* offText)
    : CMenuItemBool(std::move(name), nullptr, onText, offText) {
    handler_ = std::move(handler);
}

bool CMenuItemBool::GetValue() {
    if (handler_) return handler_->Get();
    return variable_ && *variable_;
}

void CMenuItemBool::SetValue(bool value) {
    if (handler_) {
        handler_->Set(value);
    } else if (variable_) {
        *variable_ = value;
    }
}

bool CMenuItemBool::Update(MenuContext&) {
    SetValue(!GetValue());
    return false;
}

void CMenuItemBool::DrawValue(const MenuContext& context) { DrawMenuText(6, context, GetValue() ? onText_ : offText_); }

CMenuItemInt::CMenuItemInt(std::string name, std::int32_t* variable, std::int32_t minimum, std::int32_t maximum,
                           std::int32_t step, std::int32_t fastStep)
    : CMenuItemValueBase(std::move(name)), minimum_(minimum), maximum_(maximum), step_(step), fastStep_(fastStep),
      variable_(variable) {
    valueWidth_ = MenuHostTextWidth(kIntMeasureText);
}

CMenuItemInt::CMenuItemInt(std::string name, std::unique_ptr<CGSHandler<std::int32_t>> handler,
                           std::int32_t minimum, std::int32_t maximum, std::int32_t step, std::int32_t fastStep)
    : CMenuItemInt(std::move(name), nullptr, minimum, maximum, step, fastStep) {
    handler_ = std::move(handler);
}

std::int32_t CMenuItemInt::GetValue() {
    if (handler_) return handler_->Get();
    return variable_ ? *variable_ : 0;
}

void CMenuItemInt::SetValue(std::int32_t value) {
    if (handler_) {
        handler_->Set(value);
    } else if (variable_) {
        *variable_ = value;
    }
}

bool CMenuItemInt::Update(MenuContext&) {
    // With decide up the row returns false and leaves; while it is held, Update returns true and
    // the row stays entered.
    if (!MenuButtonNow[MenuDecide]) return false;
    const std::int64_t d = MenuRepeat(0);
    // The product is taken in 64 bits so that step times fast step cannot wrap. Example: step 5,
    // fast step 10, fast held and right firing give 50; from 95 with a maximum of 100, the clamp
    // gives 100.
    const std::int64_t delta = std::int64_t(step_) * (MenuButtonNow[MenuFast] ? std::int64_t(fastStep_) : 1) * d;
    std::int64_t value = GetValue();
    // The jump to a bound needs some direction to fire; it ignores the current value and the step
    // size.
    if (delta != 0 && MenuButtonNow[MenuToBound]) {
        value = delta > 0 ? maximum_ : minimum_;
    } else {
        value = Clamp<std::int64_t>(value + delta, minimum_, maximum_);
    }
    SetValue(static_cast<std::int32_t>(value));
    return true;
}

void CMenuItemInt::DrawValue(const MenuContext& context) { DrawMenuTextF(2, context, "%d", int(GetValue())); }

CMenuItemFloat::CMenuItemFloat(std::string name, float* variable, float minimum, float maximum, float step,
                               float fastStep, const char* format)
    : CMenuItemValueBase(std::move(name)), minimum_(minimum), maximum_(maximum), step_(step), fastStep_(fastStep),
      format_(format ? format : "%f"), variable_(variable) {
    valueWidth_ = MenuHostTextWidth(FloatMeasureText(format_).c_str());
}

// Unlike the integer row there is no handler: a null variable reads 0, and writes to it are
// dropped.
float CMenuItemFloat::GetValue() { return variable_ ? *variable_ : 0.0f; }

void CMenuItemFloat::SetValue(float value) {
    if (variable_) *variable_ = value;
}

bool CMenuItemFloat::Update(MenuContext&) {
    if (!MenuButtonNow[MenuDecide]) return false;
    float d = static_cast<float>(MenuRepeat(0));
    // The axis is used only when MenuRepeat gives 0, which happens when neither left nor right
    // fires or both do.
    if (d == 0.0f) d = MenuAnalogAxis();
    const float delta = step_ * (MenuButtonNow[MenuFast] ? fastStep_ : 1.0f) * d;
    float value = GetValue();
    // A tiny analog delta still goes through the clamp below, but it cannot trigger the jump to a
    // bound.
    if (std::fabs(delta) > kFloatStepEpsilon && MenuButtonNow[MenuToBound]) {
        value = delta > 0.0f ? maximum_ : minimum_;
    } else {
        value = Clamp(value + delta, minimum_, maximum_);
    }
    SetValue(value);
    return true;
}

void CMenuItemFloat::DrawValue(const MenuContext& context) {
    char text[256];
    // The float is passed as a double, as printf conversions take it; text longer than 255
    // characters is cut off.
    std::snprintf(text, sizeof text, format_, static_cast<double>(GetValue()));
    DrawMenuText(2, context, text);
}

}  // namespace zql::debug
