// exec message ports, signals and Wait.
#include <gtest/gtest.h>

#include <vector>

#include "platform/exec.h"
#include "support/base_fixture.h"

namespace
{

using PlatformBasePorts = basetest::BaseTest;

// mp_SigBit is a bit number while Wait works on masks, so bit 5 becomes 0x20. The unsigned 1 keeps
// the shift defined up to bit 31.
uint32_t signalOf(const MsgPort *port)
{
    return 1u << port->mp_SigBit;
}

TEST_F(PlatformBasePorts, MessagesArriveOldestFirstAndSignalThePort)
{
    MsgPort *port = CreateMsgPort();
    ASSERT_NE(port, nullptr);
    Message first{}, second{};
    EXPECT_EQ(GetMsg(port), nullptr);
    PutMsg(port, &first);
    PutMsg(port, &second);
    // Two messages raise the same bit, so one Wait takes the signal for both. A reader must
    // therefore call GetMsg until it returns null, or the second message would sit there
    // unannounced.
    EXPECT_EQ(Wait(signalOf(port)), signalOf(port));
    EXPECT_EQ(GetMsg(port), &first);
    EXPECT_EQ(GetMsg(port), &second);
    EXPECT_EQ(GetMsg(port), nullptr);
    DeleteMsgPort(port);
}

TEST_F(PlatformBasePorts, WaitReturnsOnlyTheWantedSignalsAndClearsThem)
{
    MsgPort *a = CreateMsgPort();
    MsgPort *b = CreateMsgPort();
    ASSERT_TRUE(a && b);
    ASSERT_NE(a->mp_SigBit, b->mp_SigBit);
    Message ma{}, mb{};
    PutMsg(a, &ma);
    PutMsg(b, &mb);
    // Both bits are pending here. Returning b's bit too would hand the caller a signal it did not
    // ask for, and dropping it would lose b's message.
    EXPECT_EQ(Wait(signalOf(a)), signalOf(a));
    // a's signal was taken; b's is still pending and comes next.
    EXPECT_EQ(Wait(signalOf(a) | signalOf(b)), signalOf(b));
    // Signal(0) raises nothing; its result is used to look at what is still pending after both
    // waits.
    EXPECT_EQ(Signal(0) & (signalOf(a) | signalOf(b)), 0u);
    DeleteMsgPort(a);
    DeleteMsgPort(b);
}

// With no backend nothing could raise the signal later, so Wait must come back with 0 instead of
// blocking for ever.
TEST_F(PlatformBasePorts, WaitWithoutBackendAndNoSignalReturnsZeroSilently)
{
    MsgPort *port = CreateMsgPort();
    ASSERT_NE(port, nullptr);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Wait(signalOf(port)), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    DeleteMsgPort(port);
}

TEST_F(PlatformBasePorts, WaitRunsTheConnectedBackendUntilItsEventSignals)
{
    basetest::FakeWindowing fake;
    // The fake has to be registered before this call, since opening the library is what connects
    // the backend to Wait.
    Library *intuition = OpenLibrary("intuition.library", 0);
    ASSERT_NE(intuition, nullptr);
    MsgPort *port = CreateMsgPort();
    ASSERT_NE(port, nullptr);
    Message event{};
    basetest::FakeWindowing::onProcess = [&](bool) {
        // The fake records a call before it runs onProcess, so the size is 3 during the third
        // call. The first two rounds bring no signal and Wait has to go round again.
        if (basetest::FakeWindowing::processCalls.size() == 3)
            PutMsg(port, &event);
    };
    EXPECT_EQ(Wait(signalOf(port)), signalOf(port));
    EXPECT_EQ(basetest::FakeWindowing::processCalls, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(GetMsg(port), &event);
    DeleteMsgPort(port);
    CloseLibrary(intuition);
}

TEST_F(PlatformBasePorts, ReplyGoesToTheReplyPortOrNowhere)
{
    MsgPort *sender = CreateMsgPort();
    MsgPort *receiver = CreateMsgPort();
    ASSERT_TRUE(sender && receiver);
    Message withReply{};
    withReply.mn_ReplyPort = sender;
    Message withoutReply{};
    PutMsg(receiver, &withReply);
    PutMsg(receiver, &withoutReply);
    // The messages come out in the order they were put: the first reply reaches sender, the second
    // has a null mn_ReplyPort and must end there without a crash.
    ReplyMsg(GetMsg(receiver));
    ReplyMsg(GetMsg(receiver));
    EXPECT_EQ(GetMsg(sender), &withReply);
    EXPECT_EQ(GetMsg(sender), nullptr);
    // The GetMsg calls above emptied the queue but did not take the signal, so the reply's bit is
    // still pending.
    EXPECT_EQ(Wait(signalOf(sender)), signalOf(sender));
    DeleteMsgPort(sender);
    DeleteMsgPort(receiver);
}

TEST_F(PlatformBasePorts, PortsRunOutOfSignalBitsAndGetThemBack)
{
    std::vector<MsgPort *> ports;
    uint32_t bits = 0;
    // The loop ends when CreateMsgPort returns null because no signal bit is left.
    while (MsgPort *port = CreateMsgPort()) {
        ASSERT_EQ(bits & signalOf(port), 0u) << "two ports share a signal bit";
        bits |= signalOf(port);
        ports.push_back(port);
        // A 32-bit mask has room for at most 32 separate ports, so this also stops a loop that
        // would never run out.
        ASSERT_LE(ports.size(), 32u);
    }
    EXPECT_GE(ports.size(), 16u); // room for every window and request the program has
    const uint8_t freedBit = ports.back()->mp_SigBit;
    DeleteMsgPort(ports.back());
    ports.pop_back();
    MsgPort *again = CreateMsgPort();
    ASSERT_NE(again, nullptr);
    // The other bits are still held by the ports in the list, so the new port can only get the one
    // just released.
    EXPECT_EQ(again->mp_SigBit, freedBit);
    ports.push_back(again);
    for (MsgPort *port : ports)
        DeleteMsgPort(port);
}

TEST_F(PlatformBasePorts, DeletedPortLeavesNoPendingSignalForItsSuccessor)
{
    MsgPort *port = CreateMsgPort();
    ASSERT_NE(port, nullptr);
    Message m{};
    PutMsg(port, &m);
    DeleteMsgPort(port);
    MsgPort *next = CreateMsgPort();
    ASSERT_NE(next, nullptr);
    // The new port may be given the same bit. A signal left over from the old port would then wake
    // its owner for a message that does not exist.
    EXPECT_EQ(Wait(signalOf(next)), 0u);
    EXPECT_EQ(GetMsg(next), nullptr);
    DeleteMsgPort(next);
}

TEST_F(PlatformBasePorts, DeletingAPortNeverTouchesMessagesLeftInIt)
{
    MsgPort *port = CreateMsgPort();
    ASSERT_NE(port, nullptr);
    // The message lives on the heap so that a read after the delete can be detected; a stack
    // object would hide it.
    auto *message = new Message{};
    PutMsg(port, message);
    delete message;      // freed by its sender, as a closing window frees its events
    DeleteMsgPort(port); // under AddressSanitizer a walk of the queue shows here

    MsgPort *next = CreateMsgPort();
    ASSERT_NE(next, nullptr);
    Message fresh{};
    PutMsg(next, &fresh);
    EXPECT_EQ(GetMsg(next), &fresh);
    EXPECT_EQ(GetMsg(next), nullptr);
    DeleteMsgPort(next);
}

} // namespace
