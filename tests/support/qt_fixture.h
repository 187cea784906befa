// What the Qt backend's tests share: the windowing library held open for a
// suite, windows that are closed after each test, and the messages a window
// received.
#pragma once
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/exec.h"
#include "platform/gadtools.h"
#include "platform/intuition.h"
#include "platform/qt/qt_private.h"
#include "platform/test_seams.h"

struct Event {
    uint32_t idcmpClass;
    uint16_t code;
    void *iaddress = nullptr;
    bool operator==(const Event &other) const = default;
};

inline void PrintTo(const Event &e, std::ostream *os)
{
    *os << "{class 0x" << std::hex << e.idcmpClass << ", code 0x" << e.code << std::dec << "}";
}

class QtWindowing : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { intuition_ = OpenLibrary("intuition.library", 50); }
    static void TearDownTestSuite()
    {
        CloseLibrary(intuition_);
        intuition_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(intuition_, nullptr) << "the offscreen windowing library did not open";
        SeamResetWindowing();
    }

    void TearDown() override
    {
        for (Window *w : windows_)
            CloseWindow(w);
        windows_.clear();
        for (Gadget *g : gadgetLists_)
            FreeGadgets(g);
        gadgetLists_.clear();
        SeamResetWindowing();
    }

    // A window that the test's end closes again.
    Window *open(std::vector<TagItem> tags)
    {
        tags.push_back({TAG_DONE, 0});
        Window *w = OpenWindowTagList(nullptr, tags.data());
        if (w != nullptr)
            windows_.push_back(w);
        QCoreApplication::processEvents();
        return w;
    }

    Window *openPlain(uint32_t idcmp, uint32_t flags = WFLG_ACTIVATE, Gadget *gadgets = nullptr)
    {
        return open({{WA_Left, 10},
                     {WA_Top, 10},
                     {WA_Width, 400},
                     {WA_Height, 300},
                     {WA_IDCMP, idcmp},
                     {WA_Flags, flags},
                     {WA_Gadgets, reinterpret_cast<uintptr_t>(gadgets)},
                     {WA_Title, reinterpret_cast<uintptr_t>("test")}});
    }

    // A gadget list that the test's end frees again.
    Gadget *context(Gadget **list)
    {
        Gadget *g = CreateContext(list);
        gadgetLists_.push_back(*list);
        return g;
    }

    // Every message queued on the window, oldest first, each replied to.
    static std::vector<Event> drain(Window *w)
    {
        std::vector<Event> events;
        while (IntuiMessage *m = GT_GetIMsg(w->UserPort)) {
            events.push_back({m->Class, m->Code, m->IAddress});
            GT_ReplyIMsg(m);
        }
        return events;
    }

    static QWidget *widgetOf(Window *w) { return twqt::RecordOf(w)->widget; }
    static QWidget *widgetOf(Gadget *g) { return twqt::RecordOf(g)->widget; }

    // Keys go where the window's focus is: a field when one is active.
    static QWidget *keyTarget(Window *w)
    {
        QWidget *focus = widgetOf(w)->focusWidget();
        return focus != nullptr ? focus : widgetOf(w);
    }

    std::vector<Window *> windows_;
    std::vector<Gadget *> gadgetLists_;

  private:
    static inline Library *intuition_ = nullptr;
};
