// The already-linked-account dialog from its template, and the public-address look-up through
// the configured IP-echo service (a loopback server here; none is configured by default).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/net/Http.h"
#include "engine/ui/Label.h"
#include "ui/core/AccountAlreadyLinked.h"
#include "tests/kernel/KernelServicesTestSupport.h"
#include "kernel/NetworkConfig.h"
#include "kernel/NetworkService.h"
#include "tests/support/engine/LoopbackServer.h"

namespace PlatformDialogsAndAddressesTest {

using namespace Brasswick::Core;

// The counters belong to the fixture and are not reset by Show, so a test that shows two dialogs
// sees their answers added up. TearDown runs before the members are destroyed, so the template
// cache is emptied while the runtime is still up.
class AlreadyLinkedDialog : public ::testing::Test {
protected:
    // A fresh dialog from its template, titled; counts its answers.
    AccountAlreadyLinked* Show() {
        // The file name comes from the class's own TemplateName, so renaming the template without
        // changing that constant makes the load fail here. Show then returns null, which is why
        // callers assert on its result first.
        auto loaded = Engine::Template::Load(std::string("Prefabs/UI/Overlays/") + AccountAlreadyLinked::TemplateName);
        EXPECT_TRUE(loaded);
        if (!loaded) return nullptr;
        Engine::GameObject* instance = loaded->Instantiate(nullptr);
        auto* dialog = instance->GetComponent<AccountAlreadyLinked>();
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) return nullptr;
        dialog->Initialize("Account claimed", "Player 42 owns it");
        // The listeners capture the fixture and are added before Activate, so nothing the dialog
        // reports from its activation on is missed.
        dialog->OnSuccess.AddListener([this](Brasswick::UI::OverlayBase&) { ++yes; });
        dialog->OnCancel.AddListener([this](Brasswick::UI::OverlayBase&) { ++no; });
        dialog->OnDismiss.AddListener([this](Brasswick::UI::OverlayBase&) { ++dismissed; });
        dialog->Activate();
        return dialog;
    }
    void TearDown() override { Engine::Template::ClearCache(); }

    KernelServicesTest::SteppedRuntime runtime;
    KernelServicesTest::RepositoryData data;
    int yes = 0, no = 0, dismissed = 0;
};

TEST_F(AlreadyLinkedDialog, ShowsItsTextsAndEachAnswerRunsOnceThenDismisses) {
    AccountAlreadyLinked* dialog = Show();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->TitleRichText.Get(), nullptr);
    ASSERT_NE(dialog->DescriptionRichText.Get(), nullptr);
    EXPECT_EQ(dialog->TitleRichText->text(), "Account claimed");
    EXPECT_EQ(dialog->DescriptionRichText->text(), "Player 42 owns it");
    ASSERT_NE(dialog->YesButton.Get(), nullptr);
    // No frame is stepped between the two taps, so the second reaches a dialog that has already
    // answered. Both the answer and the dismissal must be counted once.
    dialog->YesButton->onClick.Invoke();
    dialog->YesButton->onClick.Invoke();
    EXPECT_EQ(yes, 1) << "a second tap while dismissing is ignored";
    EXPECT_EQ(no, 0);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(AlreadyLinkedDialog, TheNoButtonAndTheBackKeyKeepTheCurrentSave) {
    AccountAlreadyLinked* byButton = Show();
    ASSERT_NE(byButton, nullptr);
    ASSERT_NE(byButton->NoButton.Get(), nullptr);
    byButton->NoButton->onClick.Invoke();
    EXPECT_EQ(no, 1);
    // The count carries over from the first dialog: the button made it 1, so the back request must
    // bring it to 2.
    AccountAlreadyLinked* byBack = Show();
    ASSERT_NE(byBack, nullptr);
    byBack->BackRequested();
    EXPECT_EQ(no, 2);
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(dismissed, 2);
}

class RemoteAddress : public ::testing::Test {
protected:
    // Steps frames until the look-up answers, waiting up to 10 s in all for the network between
    // them (a loaded machine answers a loopback request in its own time, not in frames).
    std::string Await(Engine::Task<std::string> lookup) {
        // Each round waits for the network and then steps the runtime, because the task needs both
        // to finish. With 10 added per round, the loop gives up after 1000 rounds.
        for (int waited = 0; waited < 10000 && !lookup.IsCompleted(); waited += 10) {
            Engine::HttpClient::Default().WaitForActivity(10);
            runtime.Step(10);
        }
        EXPECT_TRUE(lookup.IsCompletedSuccessfully());
        // The placeholder differs from the empty string, which is a valid answer for a failed
        // look-up, so a timeout cannot pass for one.
        return lookup.IsCompletedSuccessfully() ? lookup.Result() : std::string("(unanswered)");
    }

    KernelServicesTest::SteppedRuntime runtime;
    KernelServicesTest::LogRecorder log;
};

TEST_F(RemoteAddress, NoEchoServiceIsConfiguredByDefault) {
    EXPECT_TRUE(NetworkConfig().RemoteIPEchoUrl.empty());
    {
        KernelServicesTest::RepositoryData data;
        auto shipped = Engine::DataAsset::Load<NetworkConfig>("Config/NetworkConfig");
        ASSERT_NE(shipped, nullptr);
        EXPECT_TRUE(shipped->RemoteIPEchoUrl.empty()) << "the shipped configuration names no service";
    }
    EXPECT_EQ(Await(NetworkUtility::GetRemoteIPAddress()), "");
    EXPECT_EQ(Await(NetworkUtility::GetRemoteIPAddress("")), "");
    // One warning comes from each call above, so an explicit empty address is handled like a call
    // without an argument.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "No IP-echo service is configured"), 2);
}

TEST_F(RemoteAddress, TheEchoServicesAnswerIsTrimmedAndAFailureAnswersEmpty) {
    TestSupport::LoopbackServer server;
    // The answer has two leading spaces and a trailing CR LF; what must remain is the bare
    // 203.0.113.7.
    server.Answer("GET", "/ip", 200, "  203.0.113.7\r\n");
    server.Answer("GET", "/broken", 503, "down");
    EXPECT_EQ(Await(NetworkUtility::GetRemoteIPAddress(server.Url("/ip"))), "203.0.113.7");
    // This has to be an ASSERT, since the next line indexes the first request.
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    // Await also expects successful completion, so a 503 must not fault the task. The caller gets
    // an empty string, and the cause is found only in the log.
    EXPECT_EQ(Await(NetworkUtility::GetRemoteIPAddress(server.Url("/broken"))), "");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "HTTP error 503"), 1);
}

} // namespace PlatformDialogsAndAddressesTest
