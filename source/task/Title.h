#pragma once
// The title: the opening animation, the menu (start, lesson mode, records, a fourth picture
// without function, quit) and the screen of the four save slots, where a slot is started,
// continued or emptied after a confirmation. A slot started for the first time plays the
// opening story scene before the stage select. Every way out is a 25-frame black curtain.

#include <array>
#include <cstdint>

#include "source/task/SaveFiles.h"
#include "source/task/ShellSheet.h"
#include "zql/schedule/Function.h"

class CFontSprite2D;
class CSprite2D;
class CTexture;

class CTaskTitle final : public zql::schedule::CFunction {
public:
    static CTaskTitle* Current;

    enum State { Menu = 0, StartingSlot = 1, ToLesson = 2, ToRecords = 4, Quitting = 5, SlotScreen = 6 };
    enum SlotMode { ChooseSlot = 0, ChooseSlotToEmpty = 1, ConfirmEmpty = 2 };
    enum MenuItem { StartItem = 0, LessonItem, RecordsItem, FourthItem, QuitItem, MenuItemCount };
    // The slot screen's hovered item beyond the slots 1 to 4.
    static constexpr int kDeleteButton = 5;
    // While the opening frame counter is below this the opening runs.
    static constexpr int kOpeningEnd = 600;

    struct HoverPulse {
        int value = 0;
        std::uint8_t rising = 1;
        void Rest() { *this = HoverPulse{}; }
        void Step();
    };

    using Sheet = ShellSheet;

    CTaskTitle();
    ~CTaskTitle() override;

    void OnStart() override;
    void OnEnd() override;
    void Update(std::uint32_t phaseBit) override;

    void Step();

    // The menu item whose hit rectangle holds the point (the first in table order), or -1.
    static int MenuItemAt(int x, int y);
    // The slot screen's item at the point: 1 to 4 the slots, kDeleteButton, else 0.
    static int SlotItemAt(int x, int y);

    int state = Menu;
    int counter = 0;
    std::uint8_t fadeFlag = 1;
    int openingFrame = 0;
    std::array<HoverPulse, MenuItemCount> pulses{};
    int slotFrames = 0;
    int slotMode = ChooseSlot;
    int slotHover = 0;
    int confirmHover = 0;
    std::array<SlotSummary, SlotCount> summaries{};

    std::array<int, 3> hoverSounds{-1, -1, -1};
    int decideSound = -1;

private:
    void Load();
    void ReleaseResources();
    void StepStartingSlot();
    void StepCurtain(std::int32_t next);
    void HandleMenu();
    void HandleSlotScreen();
    void PlayHoverSound();
    void PlayDecideSound();
    void Leave(std::int32_t next);

    // Drawing (TitleDraw.cpp).
    void DrawOpening();
    void DrawMenu();
    void DrawSlotScreen();

    CFontSprite2D* bigFont_ = nullptr;
    Sheet title_, cursor_, logo_, black_;
};
