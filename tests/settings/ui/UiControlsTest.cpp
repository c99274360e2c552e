// The generic controls of the layer under Wine: each notification its parent
// receives reaches the control object's callback, driven by real input where
// the user would give it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "WineUiEnvironment.h"
#include "settings/ui/Button.h"
#include "settings/ui/CaptionDrag.h"
#include "settings/ui/ComboBox.h"
#include "settings/ui/Dialog.h"
#include "settings/ui/ListBox.h"
#include "settings/ui/ListView.h"
#include "settings/ui/OpenFileDialog.h"
#include "settings/ui/OwnedIcon.h"
#include "settings/ui/PageSwitcher.h"
#include "settings/ui/PopupMenu.h"
#include "settings/ui/ProgressBar.h"
#include "settings/ui/TabControl.h"
#include "settings/ui/Trackbar.h"
#include "settings/ui/UiThreadQueue.h"
#include "settings/ui/skin/CustomComboBox.h"
#include "settings/ui/skin/CustomListBox.h"
#include "tests/support/AnswerWatch.h"

using namespace corv;
using namespace corv::ui;

namespace {

constexpr int kLeft = 100;
constexpr int kTop = 100;

// The page the controls live on; it counts what reaches it instead of them.
class ControlPage : public Dialog {
 public:
  ControlPage() : Dialog(60300) {}
  std::vector<WORD> commands;  // WM_COMMAND ids that reached the page
  std::vector<WORD> selectionChanges;  // ids of CBN_SELCHANGE that reached it
  int scrolls = 0;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) selectionChanges.push_back(LOWORD(wParam));
    if (message == WM_HSCROLL || message == WM_VSCROLL) ++scrolls;
    return DefaultHandling(message, wParam, lParam);
  }
};

// A left click at a point in control's client coordinates.
void ClickAt(HWND control, POINT point) {
  ClientToScreen(control, &point);
  INPUT inputs[3] = {test::MouseAt(point.x, point.y, 0), test::MouseAt(point.x, point.y, MOUSEEVENTF_LEFTDOWN),
                     test::MouseAt(point.x, point.y, MOUSEEVENTF_LEFTUP)};
  SendInput(3, inputs, sizeof(INPUT));
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void ClickCentre(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  ClickAt(control, Centre(r));
}

// Down, Return: the first item of a menu that is up. Sent by a timer, as the
// menu's own loop runs inside the call that shows it.
void ChooseFirstItemSoon(HWND owner) {
  SetTimer(owner, 77, 300, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    INPUT keys[4] = {test::KeyInput(VK_DOWN, false), test::KeyInput(VK_DOWN, true), test::KeyInput(VK_RETURN, false),
                     test::KeyInput(VK_RETURN, true)};
    SendInput(4, keys, sizeof(INPUT));
  });
}

// One page for the whole suite (each test's controls go with the test).
class UiControls : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_ = new ControlPage;
    ASSERT_TRUE(shared_->CreateModeless(nullptr));
    SetWindowPos(shared_->Handle(), HWND_TOP, kLeft, kTop, 600, 450, SWP_SHOWWINDOW);
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    page.commands.clear();
    page.selectionChanges.clear();
    page.scrolls = 0;
    SetForegroundWindow(page.Handle());
  }

  static ControlPage* shared_;
  ControlPage& page = *shared_;
};

ControlPage* UiControls::shared_ = nullptr;

TEST_F(UiControls, AClickReachesOnClickSetBeforeOrAfterCreate) {
  Button before;
  int beforeClicks = 0;
  before.onClick = [&] { ++beforeClicks; };
  ASSERT_TRUE(before.Create(page.Handle(), L"Button", BS_PUSHBUTTON | WS_VISIBLE, Rect{10, 10, 110, 40}, 3001, L"a"));
  Button after;
  ASSERT_TRUE(after.Create(page.Handle(), L"Button", BS_PUSHBUTTON | WS_VISIBLE, Rect{10, 50, 110, 80}, 3002, L"b"));
  int afterClicks = 0;
  after.onClick = [&] { ++afterClicks; };
  Button plain;  // no callback: the page handles its click
  ASSERT_TRUE(plain.Create(page.Handle(), L"Button", BS_PUSHBUTTON | WS_VISIBLE, Rect{10, 90, 110, 120}, 3003, L"c"));

  ClickCentre(before.Handle());
  ASSERT_TRUE(test::PumpUntil(2000, [&] { return beforeClicks == 1; }));
  ClickCentre(after.Handle());
  ASSERT_TRUE(test::PumpUntil(2000, [&] { return afterClicks == 1; }));
  ClickCentre(plain.Handle());
  ASSERT_TRUE(test::PumpUntil(2000, [&] { return !page.commands.empty(); }));
  EXPECT_EQ(page.commands, std::vector<WORD>{3003});
  EXPECT_EQ(beforeClicks, 1);
  EXPECT_EQ(afterClicks, 1);
}

TEST_F(UiControls, ChoosingATabReachesOnSelectionChangedButSelectDoesNot) {
  TabControl tabs;
  ASSERT_TRUE(tabs.Create(page.Handle(), WC_TABCONTROLW, WS_VISIBLE, Rect{10, 10, 400, 200}, 3010));
  std::vector<int> chosen;
  tabs.onSelectionChanged = [&](int index) { chosen.push_back(index); };
  // Inserted out of order, as the function page does.
  EXPECT_EQ(tabs.InsertTab(0, L"keys"), 0);
  EXPECT_EQ(tabs.InsertTab(3, L"soft"), 1);
  EXPECT_EQ(tabs.InsertTab(1, L"dial"), 1);
  EXPECT_EQ(tabs.TabText(2), L"soft");
  tabs.Select(0);
  EXPECT_TRUE(chosen.empty());

  ClickAt(tabs.Handle(), Centre(tabs.TabRect(2)));
  ASSERT_TRUE(test::PumpUntil(2000, [&] { return !chosen.empty(); }));
  EXPECT_EQ(chosen, std::vector<int>{2});
  const RECT area = tabs.PageArea();
  EXPECT_GT(area.top, 0);
  EXPECT_LT(area.bottom, 190);
}

TEST_F(UiControls, TabsSwitchTheirPagesThroughAPageSwitcher) {
  TabControl tabs;
  ASSERT_TRUE(tabs.Create(page.Handle(), WC_TABCONTROLW, WS_VISIBLE, Rect{10, 10, 400, 200}, 3011));
  tabs.InsertTab(0, L"one");
  tabs.InsertTab(1, L"two");
  Control first;
  Control second;
  ASSERT_TRUE(first.Create(tabs.Handle(), L"Static", WS_VISIBLE, Rect{5, 30, 100, 60}, 1));
  ASSERT_TRUE(second.Create(tabs.Handle(), L"Static", WS_VISIBLE, Rect{5, 30, 100, 60}, 2));
  PageSwitcher switcher;
  switcher.Add(0, first.Handle());
  switcher.Add(1, second.Handle());
  EXPECT_FALSE(IsWindowVisible(first.Handle()));
  EXPECT_TRUE(switcher.Show(0));
  EXPECT_FALSE(switcher.Show(0));  // shown already: nothing changes
  EXPECT_FALSE(switcher.Show(5));  // unknown
  EXPECT_EQ(switcher.Current(), 0);
  tabs.onSelectionChanged = [&](int index) { switcher.Show(index); };

  ClickAt(tabs.Handle(), Centre(tabs.TabRect(1)));
  ASSERT_TRUE(test::PumpUntil(2000, [&] { return switcher.Current() == 1; }));
  EXPECT_FALSE(IsWindowVisible(first.Handle()));
  EXPECT_TRUE(IsWindowVisible(second.Handle()));
}

TEST_F(UiControls, MovingTheSliderReachesOnPosChanged) {
  Trackbar slider;
  ASSERT_TRUE(slider.Create(page.Handle(), TRACKBAR_CLASSW, WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS,
                            Rect{10, 10, 210, 40}, 3020));
  slider.SetRange(1, 10);
  slider.SetTickFrequency(1);
  slider.SetPos(5);
  std::vector<int> moves;
  slider.onPosChanged = [&](int position) { moves.push_back(position); };
  SetFocus(slider.Handle());
  INPUT keys[2] = {test::KeyInput(VK_RIGHT, false), test::KeyInput(VK_RIGHT, true)};
  SendInput(2, keys, sizeof(INPUT));
  ASSERT_TRUE(test::PumpUntil(2000, [&] { return !moves.empty(); }));
  EXPECT_EQ(moves.front(), 6);
  EXPECT_EQ(slider.Pos(), 6);
  EXPECT_EQ(page.scrolls, 0);
}

TEST_F(UiControls, ListViewShowsItsOwnImagesAndReportsClickedItems) {
  ListView strip;
  ASSERT_TRUE(strip.Create(page.Handle(), WC_LISTVIEWW,
                           WS_VISIBLE | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT,
                           Rect{10, 10, 410, 110}, 3030));
  ASSERT_TRUE(strip.images.Create(32, 32, ILC_COLOR32 | ILC_MASK, 4, 4));
  strip.ShowImages();
  HICON shared = LoadIconW(nullptr, IDI_APPLICATION);
  EXPECT_EQ(strip.images.AddIcon(shared), 0);
  EXPECT_EQ(strip.images.AddIcon(shared), 1);
  EXPECT_EQ(strip.InsertItem(0, L"All", 0), 0);
  EXPECT_EQ(strip.InsertItem(1, L"Paint", 1), 1);
  std::vector<int> clicks;
  strip.onClick = [&](int item) { clicks.push_back(item); };

  ClickAt(strip.Handle(), Centre(strip.ItemRect(1)));
  ASSERT_TRUE(test::PumpUntil(2000, [&] { return !clicks.empty(); }));
  EXPECT_EQ(clicks, std::vector<int>{1});
  EXPECT_EQ(strip.Selected(), 1);
  EXPECT_EQ(strip.ItemText(1), L"Paint");

  // The view shares the list: it is still ours after the view is gone.
  DestroyWindow(strip.Handle());
  EXPECT_EQ(strip.images.Count(), 2);
}

TEST_F(UiControls, ProgressBarTakesLengthsPastSixteenBits) {
  ProgressBar bar;
  ASSERT_TRUE(bar.Create(page.Handle(), PROGRESS_CLASSW, WS_VISIBLE, Rect{10, 10, 300, 30}, 3040));
  bar.SetRange(0, 5'000'000);
  bar.SetPos(3'500'000);
  EXPECT_EQ(bar.Pos(), 3'500'000);
}

TEST_F(UiControls, TwoMenusWithTheSameIdsEachGetOnlyTheirOwnChoice) {
  PopupMenu first;
  PopupMenu second;
  ASSERT_TRUE(first.Load(60310));
  ASSERT_TRUE(second.Load(60311));
  std::vector<uint32_t> firstChosen;
  std::vector<uint32_t> secondChosen;
  first.onCommand = [&](uint32_t command) { firstChosen.push_back(command); };
  second.onCommand = [&](uint32_t command) { secondChosen.push_back(command); };

  ChooseFirstItemSoon(page.Handle());
  EXPECT_EQ(first.Track(page.Handle(), POINT{kLeft + 50, kTop + 50}), 40001u);
  ChooseFirstItemSoon(page.Handle());
  EXPECT_EQ(second.Track(page.Handle(), POINT{kLeft + 50, kTop + 50}), 40001u);
  test::Pump(100);
  EXPECT_EQ(firstChosen, std::vector<uint32_t>{40001});
  EXPECT_EQ(secondChosen, std::vector<uint32_t>{40001});
  EXPECT_TRUE(page.commands.empty());  // the owner window was never told

  second.Enable(40002, false);
  EXPECT_TRUE(GetMenuState(second.List(), 40002, MF_BYCOMMAND) & MF_GRAYED);
  second.Check(40001, true);
  EXPECT_TRUE(GetMenuState(second.List(), 40001, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(UiControls, DropDownMadeAtRunTimeOpensOnClickAndHandsOnTheChoice) {
  CCustomComboBox combo;
  ASSERT_TRUE(combo.Create(page.Handle(), L"Button", BS_OWNERDRAW | WS_VISIBLE, Rect{10, 10, 170, 40}, 3050));
  ASSERT_TRUE(combo.LoadMenuItems(187, 32799, 0));
  combo.onClick = [&] { combo.ShowMenu(); };
  std::vector<uint32_t> chosen;
  combo.onChosen = [&](uint32_t command) { chosen.push_back(command); };
  // The first Down reaches the first item (checked), the second the next.
  SetTimer(page.Handle(), 78, 500, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    INPUT keys[6] = {test::KeyInput(VK_DOWN, false), test::KeyInput(VK_DOWN, true),   test::KeyInput(VK_DOWN, false),
                     test::KeyInput(VK_DOWN, true),  test::KeyInput(VK_RETURN, false), test::KeyInput(VK_RETURN, true)};
    SendInput(6, keys, sizeof(INPUT));
  });
  ClickCentre(combo.Handle());
  ASSERT_TRUE(test::PumpUntil(3000, [&] { return !chosen.empty(); }));
  EXPECT_EQ(chosen, std::vector<uint32_t>{32800});
  EXPECT_EQ(combo.CheckedCommand(), 32800u);
  EXPECT_TRUE(page.commands.empty());
}

TEST_F(UiControls, OwnerDrawnLinesMadeAtRunTimeAreMeasuredByTheirList) {
  CCustomListBox list;
  ASSERT_TRUE(list.Create(page.Handle(), L"ListBox",
                          WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                          Rect{10, 10, 300, 200}, 3060));
  EXPECT_EQ(list.AddColoredString(-1, L"passed", 0), 0);
  EXPECT_EQ(list.AddColoredString(-1, L"failed", 255), 1);
  for (int line : {0, 1})
    EXPECT_EQ(SendMessageW(list.Handle(), LB_GETITEMHEIGHT, line, 0), GetSystemMetrics(SM_CYMENUCHECK));
}

// The line a click on the second line of a fresh list of the kind reports.
template <typename List>
std::vector<int> LinesChosenByAClick(ControlPage& page, DWORD style, int id) {
  List list;
  EXPECT_TRUE(list.Create(page.Handle(), L"ListBox", WS_VISIBLE | LBS_NOTIFY | LBS_HASSTRINGS | WS_BORDER | style,
                          Rect{10, 10, 300, 200}, id));
  list.AddLine(L"paint.exe");
  list.AddLine(L"sketch.exe");
  std::vector<int> chosen;
  list.onSelectionChanged = [&](int line) { chosen.push_back(line); };
  const LRESULT lineHeight = SendMessageW(list.Handle(), LB_GETITEMHEIGHT, 0, 0);
  ClickAt(list.Handle(), POINT{20, static_cast<LONG>(lineHeight + lineHeight / 2)});
  test::PumpUntil(2000, [&] { return !chosen.empty(); });
  return chosen;
}

TEST_F(UiControls, ChoosingALineReachesOnSelectionChanged) {
  EXPECT_EQ(LinesChosenByAClick<ListBox>(page, 0, 3070), std::vector<int>{1});
  EXPECT_EQ(LinesChosenByAClick<CCustomListBox>(page, LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT, 3071),
            std::vector<int>{1});
}

TEST_F(UiControls, ChoosingInADropDownListReachesOnSelectionChangedButSelectDoesNot) {
  ComboBox chooser;
  ASSERT_TRUE(chooser.Create(page.Handle(), WC_COMBOBOXW, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                             Rect{10, 10, 210, 200}, 3080));
  for (const wchar_t* name : {L"Tablet S", L"Tablet M", L"Tablet L"}) chooser.AddLine(name);
  EXPECT_EQ(chooser.Count(), 3);
  std::vector<int> chosen;
  chooser.onSelectionChanged = [&](int line) { chosen.push_back(line); };
  chooser.Select(0);
  EXPECT_EQ(chooser.Selected(), 0);

  // Down on the closed list moves to the next line.
  SetFocus(chooser.Handle());
  INPUT keys[2] = {test::KeyInput(VK_DOWN, false), test::KeyInput(VK_DOWN, true)};
  SendInput(2, keys, sizeof(INPUT));
  ASSERT_TRUE(test::PumpUntil(2000, [&] { return !chosen.empty(); }));
  EXPECT_EQ(chosen, std::vector<int>{1});

  // A click opens the list, a click on its last line chooses it.
  ClickCentre(chooser.Handle());
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(test::PumpUntil(2000, [&] {
    return GetComboBoxInfo(chooser.Handle(), &info) && info.hwndList && IsWindowVisible(info.hwndList);
  }));
  RECT last{};
  ASSERT_NE(SendMessageW(info.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last)), LB_ERR);
  ClickAt(info.hwndList, Centre(last));
  ASSERT_TRUE(test::PumpUntil(2000, [&] { return chosen.size() == 2; }));
  EXPECT_EQ(chosen, (std::vector<int>{1, 2}));
  EXPECT_EQ(chooser.Selected(), 2);
  EXPECT_TRUE(page.selectionChanges.empty());  // the page never saw them

  chooser.Select(0);
  chooser.RemoveAllLines();
  test::Pump(100);
  EXPECT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chooser.Count(), 0);
}

TEST_F(UiControls, ClientAreaDragsTheWindowExceptWhereAControlKeepsIt) {
  const LPARAM free = MAKELPARAM(kLeft + 300, kTop + 300);
  const LPARAM kept = MAKELPARAM(kLeft + 20, kTop + 20);
  const auto keepCorner = [](POINT p) { return p.x < 50 && p.y < 50; };
  EXPECT_EQ(HitTestDraggingClientArea(page.Handle(), free, keepCorner), HTCAPTION);
  EXPECT_EQ(HitTestDraggingClientArea(page.Handle(), kept, keepCorner), HTCLIENT);
  EXPECT_EQ(HitTestDraggingClientArea(page.Handle(), MAKELPARAM(5, 5)), HTNOWHERE);  // outside
}

TEST(UiThreadQueueTest, WorkRunsOnTheUiThreadUntilTheQueueIsGone) {
  auto queue = std::make_unique<UiThreadQueue>();
  ASSERT_TRUE(queue->IsOpen());
  const DWORD uiThread = GetCurrentThreadId();
  std::vector<int> ran;
  std::vector<DWORD> ranOn;
  UiThreadQueue::Sender sender = queue->MakeSender();
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(sender.Post([&ran, &ranOn, i] {
        ran.push_back(i);
        ranOn.push_back(GetCurrentThreadId());
      }));
  });
  worker.join();
  EXPECT_TRUE(ran.empty());  // nothing runs on the worker
  ASSERT_TRUE(test::PumpUntil(2000, [&] { return ran.size() == 3; }));
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ranOn, (std::vector<DWORD>(3, uiThread)));

  // Posted but not yet run when the owner goes: dropped, never run.
  std::atomic<int> late{0};
  EXPECT_TRUE(sender.Post([&] { ++late; }));
  queue.reset();
  std::thread afterwards([&] { EXPECT_FALSE(sender.Post([&] { ++late; })); });
  afterwards.join();
  test::Pump(100);
  EXPECT_EQ(late.load(), 0);
}

// A shown window of the UI thread that notes how far a backlog had come when
// a click, a repaint and a timer of its own reached it (-1: not yet). It is
// never activated: Wine hands an activated window to the window manager, and
// when such a window goes it waits 2 s for one, which Xvfb does not have.
class BacklogWitness {
 public:
  explicit BacklogWitness(const int& ran) : ran_(ran) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"CorvBacklogWitness";
    RegisterClassExW(&wc);
    hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowPos(hwnd, HWND_TOPMOST, kLeft, kTop, 200, 100, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateWindow(hwnd);  // its first paint, before anything is counted
    paintedAt = -1;
  }
  ~BacklogWitness() { DestroyWindow(hwnd); }
  BacklogWitness(const BacklogWitness&) = delete;
  BacklogWitness& operator=(const BacklogWitness&) = delete;

  HWND hwnd = nullptr;
  int clickedAt = -1;
  int paintedAt = -1;
  int timerAt = -1;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<BacklogWitness*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    const auto note = [self](int& at) {
      if (at < 0) at = self->ran_;
    };
    switch (message) {
      case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
      case WM_LBUTTONDOWN: note(self->clickedAt); return 0;
      case WM_TIMER:
        KillTimer(hwnd, wParam);
        note(self->timerAt);
        return 0;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        note(self->paintedAt);
        return 0;
      }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  const int& ran_;
};

// A worker that queues more than the UI thread can run at once (a download's
// progress) must not take the window away from the user: between one piece
// of work and the next the window answers a message from another thread, and
// takes the user's click, its repaint and its timer, instead of after the
// whole backlog.
TEST(UiThreadQueueTest, TheWindowAnswersWhileABacklogRuns) {
  UiThreadQueue queue;
  constexpr int kItems = 300;  // 10 ms each: 3 s of work in all
  int ran = 0;
  BacklogWitness window(ran);
  ASSERT_NE(window.hwnd, nullptr);
  // What happens at these points of the backlog, and how many more pieces may
  // run before the window has it (held back for the whole backlog, it would
  // have it 240 pieces or more later).
  constexpr int kClickAt = 20;
  constexpr int kPaintAt = 40;
  constexpr int kTimerAt = 60;
  constexpr int kSoon = 50;
  UiThreadQueue::Sender sender = queue.MakeSender();
  for (int i = 0; i < kItems; ++i) sender.Post([&, i] {
    if (i == kClickAt) {
      RECT client{};
      GetClientRect(window.hwnd, &client);
      ClickAt(window.hwnd, Centre(client));
    }
    if (i == kPaintAt) InvalidateRect(window.hwnd, nullptr, FALSE);
    if (i == kTimerAt) SetTimer(window.hwnd, 1, USER_TIMER_MINIMUM, nullptr);
    Sleep(10);  // the work itself, not a wait
    ++ran;
  });
  test::AnswerWatch watch(window.hwnd);
  EXPECT_TRUE(test::PumpUntil(20000, [&] { return ran == kItems; }));
  watch.Stop();
  EXPECT_GT(watch.answered.load(), 10) << "asked while the work ran";
  EXPECT_EQ(watch.unanswered.load(), 0);
  EXPECT_LT(watch.longestMs.load(), 1000u) << "the window waited for the whole backlog";
  test::Pump(100);  // what the backlog held back comes now
  EXPECT_GT(window.clickedAt, kClickAt);
  EXPECT_LT(window.clickedAt, kClickAt + kSoon);
  EXPECT_GT(window.paintedAt, kPaintAt);
  EXPECT_LT(window.paintedAt, kPaintAt + kSoon);
  EXPECT_GT(window.timerAt, kTimerAt);
  EXPECT_LT(window.timerAt, kTimerAt + kSoon);
}

// A piece of work may run a message loop of its own, as a modal dialog or a
// menu does: the pieces after it run inside that loop, whether a posted
// message or, while a repaint waits, the timer wakes them.
TEST(UiThreadQueueTest, WorkGoesOnInsideAModalLoopOfAPiece) {
  const int noBacklog = 0;
  BacklogWitness window(noBacklog);
  ASSERT_NE(window.hwnd, nullptr);
  for (const bool repaintWaits : {false, true}) {
    SCOPED_TRACE(repaintWaits ? "a repaint waits" : "nothing waits");
    UiThreadQueue queue;
    UiThreadQueue::Sender sender = queue.MakeSender();
    std::vector<std::string> ran;
    bool ended = false;
    sender.Post([&] {
      if (repaintWaits) InvalidateRect(window.hwnd, nullptr, FALSE);
      ran.emplace_back("before");
    });
    sender.Post([&] {
      // A modal loop; it gives up after a while, so that a stalled queue
      // fails the test instead of hanging it.
      const DWORD start = GetTickCount();
      MSG message;
      while (!ended && GetTickCount() - start < 5000) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
          MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
          continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      ran.emplace_back("after the loop");
    });
    sender.Post([&] {
      ran.emplace_back("inside the loop");
      ended = true;
    });
    ASSERT_TRUE(test::PumpUntil(10000, [&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "inside the loop", "after the loop"}));
  }
}

TEST(UiThreadQueueTest, OnlyTheLatestWorkOfASlotRunsAfterWhatWasPostedBeforeIt) {
  UiThreadQueue queue;
  UiThreadQueue::Sender sender = queue.MakeSender();
  std::vector<std::string> ran;
  const auto record = [&ran](const char* name) { return [&ran, name] { ran.emplace_back(name); }; };
  EXPECT_TRUE(sender.Post(record("first")));
  EXPECT_TRUE(sender.PostLatest(7, record("progress 1")));
  EXPECT_TRUE(sender.Post(record("middle")));
  EXPECT_TRUE(sender.PostLatest(7, record("progress 2")));
  EXPECT_TRUE(sender.PostLatest(8, record("other slot")));
  EXPECT_TRUE(sender.PostLatest(7, record("progress 3")));
  ASSERT_TRUE(test::PumpUntil(2000, [&] { return ran.size() == 4; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "middle", "other slot", "progress 3"}));
  // Once run, the slot takes new work again.
  EXPECT_TRUE(sender.PostLatest(7, record("progress 4")));
  ASSERT_TRUE(test::PumpUntil(2000, [&] { return ran.size() == 5; }));
  EXPECT_EQ(ran.back(), "progress 4");
}

TEST(OwnedIconTest, TheShellIconOfAProgramIsOursToDestroy) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring name;
  OwnedIcon icon = ShellFileIcon(self, &name);
  ASSERT_TRUE(icon);
  EXPECT_FALSE(name.empty());
  HICON raw = icon.Get();
  OwnedIcon moved = std::move(icon);
  EXPECT_FALSE(icon);
  EXPECT_EQ(moved.Get(), raw);
  moved.Reset();
  ICONINFO info{};
  EXPECT_FALSE(GetIconInfo(raw, &info));  // destroyed
  EXPECT_FALSE(ShellFileIcon(L"C:\\no\\such\\file.exe"));
}

TEST_F(UiControls, FileDialogCancelledGivesNothing) {
  // The dialog runs its own loop; a timer of the page ends it.
  SetTimer(page.Handle(), 82, 200, [](HWND owner, UINT, UINT_PTR id, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM found) {
      wchar_t name[16] = {};
      GetClassNameW(w, name, 16);
      if (wcscmp(name, L"#32770") == 0 && IsWindowVisible(w) && !Window::FromHandle(w)) {
        *reinterpret_cast<HWND*>(found) = w;
        return FALSE;
      }
      return TRUE;
    }, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;  // not up yet: the timer fires again
    KillTimer(owner, id);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_FALSE(ChooseFileToOpen(page.Handle(), L"Programs\0*.exe\0").has_value());
  KillTimer(page.Handle(), 82);
}

}  // namespace
