/*
 * Turns joystick presses, hits and bus signals into the hero's state, health and look. A press or
 * release sets the state that FixedUpdate passes to the handlers, while hits, heals and revives
 * end in ShowHealthBar, which restarts the timer that hides the bar. Skins and clothes are read
 * from the save and go out as UpgradePlayerStatsByClothes signals. OnSyncStart has to run before a
 * heal, since it takes the maximum from the starting health. Timed steps use the wait system when
 * there is one and the hero's own routines otherwise.
 */
#include "game/combat/PlayerController.h"

#include <algorithm>
#include <utility>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/HapticHandler.h"
#include "framework/waits/WaitSystem.h"
#include "game/base/DeveloperKey.h"
#include "game/base/IWavesHandler.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/MenuSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/combat/Handler.h"
#include "game/combat/HealthBar.h"
#include "game/meta/InventoryItem.h"
#include "game/meta/SaveDataError.h"
#include "game/meta/SaveSystem.h"
#include "game/meta/SkinItem.h"

namespace holdout {

// The references filled here are tested for null where they are used, so the hero still works in a
// scene that lacks some of them. Without a wait system, for example, the timers run as its own
// routines.
void PlayerController::DescribeInjection(InjectionTable<PlayerController>& t) {
    t.Find(&PlayerController::_joystick)
        .Get(&PlayerController::_resourcesController)
        .In(&PlayerController::_waitSystem)
        .InInterface(&PlayerController::_wavesHandler)
        .Sub(&PlayerController::OnSecondChance)
        .Sub(&PlayerController::OnUpgradePlayerStats)
        .Sub(&PlayerController::OnRedrawAssets)
        .Sub(&PlayerController::OnPreviewSkin);
}

void PlayerController::Describe(TypeBuilder<PlayerController>& t) {
    // The starting health is the maximum too: heals are fractions of it.
    t.Field("_health", &PlayerController::_health).Required().Min(1.0);
    t.Field("_objIndex", &PlayerController::_objIndex).Min(0.0);
    t.Field("_currentState", &PlayerController::_currentState);
    t.Field("_healthBar", &PlayerController::_healthBar);
    t.Field("_priority", &PlayerController::_priority);
    t.Field("_damageKey", &PlayerController::_damageKey);
    t.Field("_winKey", &PlayerController::_winKey);
    t.Field("_loseKey", &PlayerController::_loseKey);
    // The three results are stored before they are joined, so CheckName runs on each name. Written
    // as one && chain, a bad first name would keep the other two from being checked.
    t.Check([](PlayerController& hero, BuildContext& context) {
        const bool damage = developerkey::CheckName(hero._damageKey, "_damageKey", context);
        const bool win = developerkey::CheckName(hero._winKey, "_winKey", context);
        const bool lose = developerkey::CheckName(hero._loseKey, "_loseKey", context);
        return damage && win && lose;
    });
}

void PlayerController::OnSyncStart() {
    _handlers.clear();
    for (Handler* handler : GetGameObject().GetComponents<Handler>()) {
        _handlers.emplace_back(handler);
    }
    // Taken before anything can hurt or heal the hero, because AddHealth uses it both as the cap
    // and as the base of its fractions.
    _initialHealth = _health;
    if (HealthBar* bar = _healthBar.Get()) {
        bar->SetMaxValue(_health);
        bar->Hide();
    }
    // Names are resolved once here, so Update polls ready keys each frame instead of looking up
    // strings.
    _damageKeyResolved = developerkey::Resolve(_damageKey);
    _winKeyResolved = developerkey::Resolve(_winKey);
    _loseKeyResolved = developerkey::Resolve(_loseKey);
}

void PlayerController::OnSyncAfterStart() {
    HandleSkins();
    HandleEquippedItems();
}

Routine PlayerController::OnSyncLastCallRoutine() {
    // The search for a joystick waits one frame and is needed only when injection found none.
    co_await Wait::NextFrame();
    if (!_joystick) {
        _joystick = GetScene().FindObjectOfType<Joystick>();
    }
    // The _subscribedJoystick test keeps a second run from adding a second callback, which would
    // make OnClick run twice for each press.
    if (Joystick* joystick = _joystick.Get(); joystick != nullptr && !_subscribedJoystick) {
        _joystickSubscription =
            joystick->SubscribeOnClick(Ref<Object>(this), [this](bool pressed) { OnClick(pressed); });
        _subscribedJoystick = joystick;
    }
}

void PlayerController::OnDestroy() {
    // The callback holds a raw pointer to this hero, so it is taken back before the hero goes.
    // _subscribedJoystick is used instead of _joystick because the subscription number belongs to
    // that very joystick.
    if (Joystick* joystick = _subscribedJoystick.Get()) {
        joystick->UnsubscribeOnClick(_joystickSubscription);
    }
    _subscribedJoystick = nullptr;
    InjectedMono::OnDestroy();
}

Vec3 PlayerController::Position() const {
    return GetTransform().Position();
}

void PlayerController::SetHealth(float value) {
    _health = value;
    ShowHealthBar();
}

void PlayerController::TakeDamage(float value) {
    if (!_canTakeDamage) {
        return;
    }
    // The value is stored and shown before the test, so the bar also reflects the hit that brings
    // the hero down. With 20 health, a hit of 35 leaves -15, and the revive offer follows. Exactly
    // zero counts as fallen too.
    SetHealth(_health - value);
    if (_health <= 0.0f) {
        SetJoystickActive(false);
        if (SignalBus* bus = _signalBus.Get()) {
            bus->Fire(ActivateRevievCanvas{});
        }
    } else {
        HapticHandler::SmallHaptic(GetEngine());
    }
}

void PlayerController::AddHealth(float fraction) {
    // With a maximum of 100, a fraction of 0.25 lifts 40 to 65, while 90 stops at 100. The
    // fraction is of the maximum, not of the health left.
    _health = std::min(_initialHealth, _health + _initialHealth * fraction);
    ShowHealthBar();
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(TriggerParticles{.emitPosition = Position(),
                                   .direction = Vec3(0.0f),
                                   .particleType = ParticleType::PlayerHeal,
                                   .emitCount = 0});
    }
}

void PlayerController::OnClick(bool pressed) {
    // A press gives Run and CanSpend(false); a release gives Attack and CanSpend(true).
    SwitchState(pressed ? State::Run : State::Attack);
    // Resources go to a build pad only while the hero stands on it.
    if (IBackpack* backpack = _resourcesController.Get()) {
        backpack->CanSpend(!pressed);
    }
}

void PlayerController::SwitchState(State state) {
    // Stored as well as handed out, because FixedUpdate passes this value to the handlers on later
    // ticks. A handler that no longer exists gives null from its Ref and is skipped.
    _currentState = state;
    for (const Ref<Handler>& handler : _handlers) {
        if (Handler* h = handler.Get()) {
            h->SetState(state);
        }
    }
}

void PlayerController::FixedUpdate() {
    for (const Ref<Handler>& handler : _handlers) {
        if (Handler* h = handler.Get()) {
            h->OnUpdate(_currentState);
        }
    }
    PollDeveloperKeys();
}

void PlayerController::Update() {
    // Key presses are edges of a frame, and a frame may hold no physics tick or several: a press is
    // latched here and acted on once, in the next tick.
    const Input& input = GetInput();
    // Once a flag is set, the || skips the key test, so two presses before the same tick count as
    // one.
    _damageKeyPending = _damageKeyPending || developerkey::WentDown(input, _damageKeyResolved);
    _winKeyPending = _winKeyPending || developerkey::WentDown(input, _winKeyResolved);
    _loseKeyPending = _loseKeyPending || developerkey::WentDown(input, _loseKeyResolved);
}

void PlayerController::PollDeveloperKeys() {
    // The exchange clears the flag before acting on it, so one press cannot be handled again in
    // the next tick. Several pending keys are handled in a fixed order: damage, win, lose.
    if (std::exchange(_damageKeyPending, false)) {
        TakeDamage(DeveloperKeyDamage);
    }
    if (std::exchange(_winKeyPending, false)) {
        FireFinish(true);
    }
    if (std::exchange(_loseKeyPending, false)) {
        FireFinish(false);
    }
}

void PlayerController::FireFinish(bool win) {
    if (SignalBus* bus = _signalBus.Get()) {
        // Without a waves handler the signal still goes out, carrying default figures.
        FinishData data;
        if (const IWavesHandler* waves = _wavesHandler.Get()) {
            data = waves->ReturnFinishData();
        }
        bus->Fire(records::FinishLevelHandler::FinishSignal{
            .IsWin = win, .AmountOfPoints = 0, .ShowPoints = false, .Data = std::move(data)});
    }
}

void PlayerController::OnSecondChance(const SecondChance& /*signal*/) {
    // A revive fills the hero up whatever the last hit left: a fraction of the maximum added to a
    // health below zero would not.
    _health = std::max(_health, 0.0f);
    AddHealth(1.0f);
    _canTakeDamage = false;
    SetJoystickActive(true);
    RecentreJoystick();
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(ReviveShieldEffect{.target = Ref<Transform>(&GetTransform()), .duration = ReviveGraceSeconds});
    }
    if (WaitSystem* waits = _waitSystem.Get()) {
        // Both branches end in EndGrace after the same delay, and until then TakeDamage returns
        // before touching the health.
        waits->WaitRoutine(ReviveGraceSeconds, *this, &PlayerController::EndGrace);
    } else {
        // The hero comes in as a parameter, not a capture. Captures live in the lambda object,
        // which is gone once this statement ends, while the coroutine keeps its parameters in its
        // own frame until it resumes.
        StartRoutine([](PlayerController& self) -> Routine {
            co_await Wait::Seconds(ReviveGraceSeconds);
            self.EndGrace();
        }(*this));
    }
}

void PlayerController::EndGrace() {
    _canTakeDamage = true;
}

// The config may be null, and then nothing is healed. PlayerHealProcent is passed on as a
// fraction, so 0.2 restores 20 of a maximum of 100.
void PlayerController::OnUpgradePlayerStats(const UpgradePlayerStats& signal) {
    if (signal.upgradConfig != nullptr) {
        AddHealth(signal.upgradConfig->PlayerHealProcent);
    }
}

// Reads the save again, which also replaces a previewed skin with the equipped one.
void PlayerController::OnRedrawAssets(const RedrawAssets& /*signal*/) {
    HandleSkins();
}

// The word struct is needed because the method PreviewSkin hides the signal type of the same name
// inside this class. The call in the body is to the method.
void PlayerController::OnPreviewSkin(const struct PreviewSkin& signal) {
    PreviewSkin(signal.skinID);
}

// Each change restarts the hide timer, so the bar stays up for a full second after the last one.
// Changes at 0.0 s and 0.6 s hide it at 1.6 s; without stopping the first timer it would vanish at
// 1.0 s.
void PlayerController::ShowHealthBar() {
    HealthBar* bar = _healthBar.Get();
    if (bar == nullptr) {
        return;
    }
    bar->UpdateValue(_health);
    bar->Show();
    if (_healthDisableRoutine) {
        if (WaitSystem* waits = _waitSystem.Get()) {
            waits->StopRoutine(_healthDisableRoutine);
        } else {
            StopRoutine(_healthDisableRoutine);
        }
        _healthDisableRoutine = {};
    }
    // An inactive hero gets no hide timer; the value has been passed to the bar by now.
    if (!GetGameObject().ActiveInHierarchy()) {
        return;
    }
    if (WaitSystem* waits = _waitSystem.Get()) {
        _healthDisableRoutine = waits->WaitRoutine(HealthBarSeconds, *this, &PlayerController::HideHealthBar);
    } else {
        // The hero is a parameter here for the same reason as in OnSecondChance: a capture would
        // not outlive the statement.
        _healthDisableRoutine = StartRoutine([](PlayerController& self) -> Routine {
            co_await Wait::Seconds(HealthBarSeconds);
            self.HideHealthBar();
        }(*this));
    }
}

void PlayerController::HideHealthBar() {
    // Forgets the finished timer, so that the next ShowHealthBar does not try to stop it.
    _healthDisableRoutine = {};
    if (HealthBar* bar = _healthBar.Get()) {
        bar->Hide();
    }
}

void PlayerController::SetJoystickActive(bool active) {
    if (Joystick* joystick = _joystick.Get()) {
        joystick->GetGameObject().SetActive(active);
    }
}

// Sends a press and a release at one point, so no press is left held. The point is the middle of
// the joystick's screen rectangle, or its base position when it has no RectTransform.
void PlayerController::RecentreJoystick() {
    Joystick* joystick = _joystick.Get();
    if (joystick == nullptr) {
        return;
    }
    const auto* rect = joystick->GetGameObject().GetComponent<RectTransform>();
    const Vec2 centre = rect != nullptr ? rect->ScreenRect().Center() : joystick->BasePosition();
    joystick->PointerDown(centre);
    joystick->PointerUp(centre);
}

void PlayerController::HandleSkins() {
    SaveSystem* save = SaveSystem::Instance(GetScene());
    if (save == nullptr) {
        return;
    }
    SkinsContainer skins;
    // An unreadable save and a fresh one both leave skins.data empty, so this flag tells them
    // apart. Without it, a failed load would be treated as a new install and the default skin
    // would be added to the save.
    bool readable = true;
    try {
        skins = save->LoadSkins();
    } catch (const SaveDataError&) {
        // The save system has logged it. The hero still needs a look: the default one, and no stats.
        readable = false;
    }
    if (readable && skins.data.empty()) {
        // A fresh install owns and wears the default skin. Only start over when that was written, or an
        // unwritable save would loop here.
        if (save->AddNewObject(SaveType::Skins, 0, 0, true)) {
            HandleSkins();
        }
        return;
    }
    if (!readable) {
        PreviewSkin(0);
        return;
    }
    std::vector<SkinItem*> shown;
    for (SkinItem* item : ReturnSkinItems()) {
        // An item is shown when some saved entry has its ID and is marked as equipped; owning the
        // skin is not enough.
        const bool equipped = std::any_of(skins.data.begin(), skins.data.end(), [item](const SkinSaveData& entry) {
            return entry.Equiped && entry.ID == item->ID;
        });
        item->GetGameObject().SetActive(equipped);
        if (equipped) {
            shown.push_back(item);
        }
    }
    SignalBus* bus = _signalBus.Get();
    // The stats are looked up only when a skin object is really shown. With none shown, or no
    // stats found, no signal is sent.
    const SkinData* stats = shown.empty() ? nullptr : save->ReturnEquippedSkin();
    if (bus == nullptr || stats == nullptr) {
        return;
    }
    UpgradePlayerStatsByClothes sums;
    for (size_t i = 0; i < shown.size(); ++i) {
        sums.Health += stats->Health;
        sums.Damage += stats->Damage;
        sums.MoveSpeed += stats->Speed;
        bus->Fire(sums);
    }
}

void PlayerController::HandleEquippedItems() {
    SaveSystem* save = SaveSystem::Instance(GetScene());
    if (save == nullptr) {
        return;
    }
    const std::optional<std::vector<Item>> equipped = save->ReturnEquippedItems();
    // No list at all ends here without a signal, but an empty list goes on and announces zeros.
    if (!equipped) {
        return;
    }
    ObjContainer owned;
    if (!equipped->empty()) {
        try {
            owned = save->LoadItems();
        } catch (const SaveDataError&) {
            // With an unreadable save no stage can be matched, so the sums stay zero and are still
            // announced.
            owned = {};
        }
    }
    int health = 0;
    int damage = 0;
    int speed = 0;
    for (const Item& item : *equipped) {
        if (item.ItemData == nullptr) {
            continue;
        }
        // The equipped list says which clothes are worn, and the saved entries say at which stage.
        // An item adds its figures only when an entry has its ID and StageData knows that stage.
        for (const ObjSaveData& entry : owned.data) {
            if (entry.ID != item.ItemData->ID) {
                continue;
            }
            if (const ItemData* stage = item.ItemData->StageData(entry.Stage)) {
                health += stage->Health;
                damage += stage->Damage;
                speed += stage->Speed;
            }
        }
    }
    if (SignalBus* bus = _signalBus.Get()) {
        // Only health is multiplied: stages giving 10 and 5 health are announced as 30, while
        // damage and speed go out as summed.
        bus->Fire(
            UpgradePlayerStatsByClothes{.Health = ClothesHealthFactor * health, .Damage = damage, .MoveSpeed = speed});
    }
}

void PlayerController::PreviewSkin(int id) {
    // An id that no item has hides them all, and items sharing the id are shown together. Nothing
    // is saved.
    for (SkinItem* item : ReturnSkinItems()) {
        item->GetGameObject().SetActive(item->ID == id);
    }
}

// Looks one level down only, and walks the children anew on each call, so skins added later are
// found.
std::vector<SkinItem*> PlayerController::ReturnSkinItems() const {
    std::vector<SkinItem*> items;
    for (Transform* child : GetTransform().Children()) {
        if (auto* item = child->GetGameObject().GetComponent<SkinItem>()) {
            items.push_back(item);
        }
    }
    return items;
}

} // namespace holdout
