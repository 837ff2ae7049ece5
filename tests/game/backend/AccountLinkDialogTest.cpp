// The game's platform-account linking behind its dialogs: waiting, success,
// the already-linked choice and what each answer does; and the content the
// service keeps from the framework.
#include "tests/game/backend/BackendServiceTestSupport.h"

#include "backend/AuthenticationSources.h"
#include "engine/text/Localization.h"
#include "engine/ui/Label.h"
#include "game/content/CindervaleContent.h"
#include "idle/DependencyContainer.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"

namespace {

using namespace BackendTesting;
using Brasswick::UI::OverlayBase;
using Brasswick::UI::YesNoOverlay;

// {0} takes the linked player's id and {1} the translated stage name, so the stage id itself has
// to be a term here: "mg01_stage_05" reads as "Ember Hollow".
constexpr const char* kTerms = R"({
  "languages": [{"code": "en", "name": "English"}],
  "terms": {
    "TXT_ACCOUNT_CLAIMED_TITLE": {"en": "Account in use"},
    "TXT_ACCOUNT_CLAIMED_DETAILS": {"en": "Player {0} reached {1}."},
    "mg01_stage_05": {"en": "Ember Hollow"}
  }})";

// These tests open overlays only, so views are not registered at all.
class LinkUIService : public Engine::ComponentImpl<LinkUIService, Brasswick::UI::UIService> {
protected:
    void AddToDictionary(Brasswick::UI::ViewBase*) override {}
};
ENGINE_CLASS(LinkUIService, Brasswick::UI::UIService);

class SignedInPlatform : public FakePlatformService {
public:
    // The link request has to carry this same text as its ServerAuthCode.
    std::string UserCredentials() const override { return "auth-code-1"; }
    bool IsAuthenticated() const override { return true; }
};
ENGINE_CLASS(SignedInPlatform, FakePlatformService);

// Adds a UI, a signed-in platform and a counted quit to the backend fixture. A test logs in,
// prepares the backend's answers, calls Link, and then reads the open overlay and the requests
// that were sent.
class AccountLinkDialogTest : public BackendServiceFixture {
public:
    AccountLinkDialogTest() {
        // The localization manager is shared by the whole process, so it is cleared before the
        // terms are loaded and again in the destructor. The checks are EXPECT because a
        // constructor cannot use ASSERT.
        Engine::LocalizationManager::Instance().Clear();
        EXPECT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(kTerms, "link-terms.json"));
        EXPECT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage("en"));
        config->googlePlayAuthenticationSource =
            ShippedSource<Brasswick::Core::Backend::Authenticate::GooglePlayAuthenticationSource>(
                "Backend/GooglePlayAuthenticationSource");
        service->SetPlatformService(std::make_shared<SignedInPlatform>());
        // Quitting is only counted, so a test can see the request and still go on.
        service->SetQuit([this] { ++quits; });
        uiObject = Engine::GameObject::Create("UI");
        ui = uiObject->AddComponent<LinkUIService>();
        service->SetUIService(ui);
    }
    ~AccountLinkDialogTest() override {
        // The reference gives null once the object has been destroyed, so it is not destroyed
        // twice.
        if (Engine::GameObject* alive = uiObject.Get()) Engine::Object::DestroyImmediate(alive);
        Engine::LocalizationManager::Instance().Clear();
    }

    void LogIn() {
        // The answer is put in place before the call, ready for when the request goes out.
        // AnswerLink and AnswerStage likewise have to come before Link.
        router.Succeed("LoginWithCustomID", LoginData("null"));
        auto login = service->Login();
        Finish(login);
        ASSERT_TRUE(login.IsCompletedSuccessfully());
    }
    void AnswerLink(const std::string& data) { router.Succeed("LinkGoogleAccount", data); }
    void AnswerStage(const std::string& stageId) {
        // The id is pasted into the JSON as it stands, so it must be plain text without quotes or
        // backslashes.
        router.Succeed("ExecuteCloudCode",
                       R"({"FunctionName":"getPlayerMainGameContent","FunctionResult":{"_hasStarted":true,"_currentStageId":")" +
                           stageId + R"(","_lastActiveTimestamp":5}})");
    }
    // Links and lets the dialogs settle.
    void Link() {
        auto linking = service->LinkWithPlatform();
        // Checked before anything is stepped, so the waiting dialog has to open within the call
        // itself and not a frame later.
        EXPECT_TRUE(ui->CheckOverlay("OverlayWaiting")) << "shown while the link is under way";
        Finish(linking);
        ASSERT_TRUE(linking.IsCompletedSuccessfully());
        for (int i = 0; i < 5; ++i) runtime.Step();
    }
    static std::string Text(const Engine::Ref<Engine::Label>& label) {
        // A missing label shows up as a readable mismatch instead of a null access.
        return label ? label->text() : std::string("<no label>");
    }
    // The bodies come in the order they were sent, so their count tells how many links were tried:
    // one for a normal link, two once it was forced.
    std::vector<Engine::Json::Value> LinkBodies() const {
        std::vector<Engine::Json::Value> bodies;
        for (const auto& request : router.Sent("LinkGoogleAccount")) bodies.push_back(BodyJson(request));
        return bodies;
    }

    // A reference that notices when its object is destroyed. The plain `ui` pointer does not, and
    // is valid only while this object lives.
    Engine::Ref<Engine::GameObject> uiObject;
    LinkUIService* ui = nullptr;
    int quits = 0;
};

TEST_F(AccountLinkDialogTest, ALinkThatTookShowsTheSuccessNotice) {
    LogIn();
    AnswerLink(R"({"AlreadyLinked":false})");
    Link();
    EXPECT_FALSE(ui->CheckOverlay("OverlayWaiting"));
    OverlayBase* notice = ui->GetOverlay("OverlayOk");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Text(notice->TitleRichText), "Linked Account Success");
    EXPECT_EQ(Text(notice->DescriptionRichText), "Your account was successfully linked");
    auto bodies = LinkBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["ServerAuthCode"], "auth-code-1");
    EXPECT_EQ(bodies[0]["ForceLink"], false);
    // No other player id came back, so there is nobody to look up.
    EXPECT_TRUE(router.Sent("ExecuteCloudCode").empty());
}

TEST_F(AccountLinkDialogTest, AFailedLinkOrAnUnansweredLookUpShowsNothing) {
    LogIn();
    router.Fail("LinkGoogleAccount", 1001, "no link");
    Link();
    // No overlay at all may be open, so this also proves that the waiting dialog closes when the
    // link fails.
    EXPECT_FALSE(ui->AnyActiveOverlays());

    // Now the link is answered but the look-up that follows it fails, and the choice is not
    // offered without the other player's progress.
    AnswerLink(R"({"AlreadyLinked":true,"LinkedPlayerId":"P-OTHER"})");
    router.Fail("ExecuteCloudCode", 1001, "script host down");
    Link();
    EXPECT_FALSE(ui->AnyActiveOverlays());
    // One look-up over both links: the first failed before it got that far.
    EXPECT_EQ(router.Sent("ExecuteCloudCode").size(), 1u);
}

TEST_F(AccountLinkDialogTest, AnAccountLinkedElsewhereOffersItsSaveOrThisOne) {
    LogIn();
    // `keepPrevious` picks the answer given: true keeps the save of the account already linked,
    // false keeps this one.
    struct Case {
        const char* linkAnswer;
        bool keepPrevious;
    };
    // A linked player id alone says so as well as the flag.
    for (const Case& c : {Case{R"({"AlreadyLinked":true,"LinkedPlayerId":"P-OTHER"})", true},
                          Case{R"({"AlreadyLinked":false,"LinkedPlayerId":"P-OTHER"})", false}}) {
        SCOPED_TRACE(c.linkAnswer);
        // Both cases share one fixture, so requests of the first would otherwise be counted in the
        // second.
        http.transport->ClearRequests();
        AnswerLink(c.linkAnswer);
        AnswerStage("mg01_stage_05");
        Link();
        EXPECT_FALSE(ui->CheckOverlay("OverlayWaiting"));
        // Null if the overlay is missing or is not a yes/no dialog, and the next line stops the
        // test in either case.
        auto* choice = dynamic_cast<YesNoOverlay*>(ui->GetOverlay("OverlayAccountAlreadyLinked"));
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(Text(choice->TitleRichText), "Account in use");
        EXPECT_EQ(Text(choice->DescriptionRichText), "Player P-OTHER reached Ember Hollow.");
        auto asked = router.Sent("ExecuteCloudCode");
        ASSERT_EQ(asked.size(), 1u);
        const Engine::Json::Value call = BodyJson(asked[0]);
        EXPECT_EQ(call["FunctionName"], "getPlayerMainGameContent");
        EXPECT_EQ(call["FunctionParameter"]["PlayerId"], "P-OTHER");
        EXPECT_EQ(call["FunctionParameter"]["ContentId"], "") << "no content is loaded";

        // The counter runs on from case to case: it is already 1 when the second case begins, so
        // only the difference counts.
        const int quitsBefore = quits;
        if (c.keepPrevious) {
            // The linked save wins: this device's unsent data are never written, and the app quits.
            service->UpdateUserData("UserData", R"({"gold":1})", false);
            choice->SuccessSelected();
            EXPECT_EQ(quits, quitsBefore + 1);
            // Saving is asked for outright, so the missing file shows that the data were held back
            // and not merely that no save was due.
            service->SaveDirtyDataToLocalSave();
            EXPECT_FALSE(std::filesystem::exists(service->SavedDirtyUserDataPath()));
            // Still the single request from Link: keeping the linked save sends no second one.
            EXPECT_EQ(LinkBodies().size(), 1u);
        } else {
            // This save wins: linked again, by force.
            choice->NoSelected();
            for (int i = 0; i < 10; ++i) runtime.Step();
            EXPECT_EQ(quits, quitsBefore);
            auto bodies = LinkBodies();
            // The first body is the link that met the claimed account, the second is the forced
            // one.
            ASSERT_EQ(bodies.size(), 2u);
            EXPECT_EQ(bodies[1]["ForceLink"], true);
        }
        for (int i = 0; i < 5; ++i) runtime.Step();
        // Either answer must close the choice, which also leaves the next case without an old
        // dialog.
        EXPECT_FALSE(ui->CheckOverlay("OverlayAccountAlreadyLinked"));
    }
}

TEST_F(AccountLinkDialogTest, TheContentIsKeptOnlyWhenItIsTheGamesContent) {
    auto framework = std::make_shared<Ticwork::DependencyContainer>();
    auto first = service->InitializeTicwork(framework);
    // Nothing is bound as content yet. That is no error: the task succeeds and the service simply
    // keeps none.
    EXPECT_TRUE(first.IsCompletedSuccessfully()) << "completes at once";
    EXPECT_FALSE(service->Content());

    Ticwork::Cindervale::CindervaleContentParameters parameters;
    parameters.instanceId = "mg01_content";
    auto content = std::make_shared<Ticwork::Cindervale::CindervaleContent>(std::move(parameters));
    // Bound under the general interface, so the service has to find out for itself that this is
    // the game's own type before keeping it.
    framework->Bind<Ticwork::IContent>(content);
    EXPECT_TRUE(service->InitializeTicwork(framework).IsCompletedSuccessfully());
    EXPECT_EQ(service->Content(), content);

    // Its id goes with the look-up of the linked player.
    LogIn();
    AnswerLink(R"({"AlreadyLinked":true,"LinkedPlayerId":"P-OTHER"})");
    AnswerStage("mg01_stage_05");
    Link();
    auto asked = router.Sent("ExecuteCloudCode");
    ASSERT_EQ(asked.size(), 1u);
    // The id sent is the instanceId given in the parameters above.
    EXPECT_EQ(BodyJson(asked[0])["FunctionParameter"]["ContentId"], "mg01_content");

    // Held weakly: a cleared content is gone here too.
    content.reset();
    // The container holds the content too, so letting go of the local pointer is not enough.
    // Binding an empty pointer drops that hold, and the service's weak one then finds nothing.
    framework->Bind<Ticwork::IContent>(std::shared_ptr<Ticwork::IContent>());
    EXPECT_FALSE(service->Content());
}

} // namespace
