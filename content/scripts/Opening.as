// The opening, played when a save slot starts for the first time.
#include "Story.as"
// A second include of the same file is ignored.
#include "Story.as"

// A Shift-JIS line: kept in a triple-quoted literal, where every trail byte is safe.
const string kWelcome = """ようこそ、ソルヴィンとネレットの物語へ。""";

void main()
{
    SetCaptionName("Opening");
    ShowLine(kWelcome);
    ShowLine("Nelet sets out to find Sorvin. Click to steer her.");
}
