// Instantiate copies every setting of the game's component types that content places on its car
// and track templates: each row changes every listed field from its default on a template and
// checks the copy carries it. References inside the template point at the copy's counterparts.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/transform.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/value_text.h"
#include "game/race/progress_tracker.h"
#include "game/race/racer_name.h"
#include "game/race/statistics.h"
#include "game/race/waypoint_circuit.h"
#include "game/vehicles/ai/qel_ai_difficulty.h"
#include "game/vehicles/ai/teams_ai.h"
#include "game/vehicles/camera/child_camera_position.h"
#include "game/vehicles/camera/qel_mirror_camera.h"
#include "game/vehicles/input/engine_damage.h"
#include "game/vehicles/physics/qel_setups.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace {

// A value other than the default, whatever the field's type.
void Bump(float& v) {
    // The only value this leaves unchanged is -2.5; a default of 0 becomes 1.25 and 1 becomes
    // 2.75. The constant term is what moves a default of zero, which scaling alone would leave in
    // place.
    v = v * 1.5f + 1.25f;
}
void Bump(int& v) {
    v += 3;
}
void Bump(bool& v) {
    v = !v;
}
void Bump(std::string& v) {
    // Appending changes an empty default too, which becomes "-changed".
    v += "-changed";
}
// The constraint keeps this overload to enumerations, so a row for a field type with no Bump fails
// to compile instead of being cast through int. The Bump overloads have to stand above F: its
// lambdas call them on built-in types, which are looked up only among the declarations already
// seen there.
template <class E>
requires std::is_enum_v<E>
void Bump(E& v) {
    // Steps to the next underlying value, which may lie past the last named enumerator. The test
    // only needs it to differ from the default.
    v = static_cast<E>(static_cast<int>(v) + 1);
}

using eng::testing::ValueText;

// One row of a table. The two functions hide the field's own type, so floats, flags, strings and
// enumerations of the same component fit in a single vector.
template <class T>
struct Field {
    std::string name;
    std::function<void(T&)> bump;
    // Gives the value as text, so ExpectCopied can compare any field as strings and a failure
    // prints both values.
    std::function<std::string(const T&)> show;
};

// A public field, reached through its member pointer (`F("radius", &VehicleWheel::radius)`).
template <class T, class Owner, class M>
Field<T> F(const char* name, M Owner::*member) {
    // The member pointer is captured by value because the lambdas are called long after F has
    // returned. Owner is deduced apart from T: for a field inherited from a base class,
    // `&T::field` is a pointer to a member of the base. T cannot be deduced from the arguments, so
    // each row names it.
    return {name, [member](T& t) { Bump(t.*member); },
            [member](const T& t) { return ValueText(t.*member); }};
}

// A field of a record inside the component.
template <class T, class Record, class M>
Field<T> F(const char* name, Record T::*record, M Record::*member) {
    // The third argument selects this overload. The row for "racerName" reaches
    // `t.racerDetails.racerName`: first the record inside the component, then the field inside the
    // record.
    return {name, [record, member](T& t) { Bump((t.*record).*member); },
            [record, member](const T& t) { return ValueText((t.*record).*member); }};
}

using CopyTest = eng::testing::EngineTest;

// Bumps all the listed fields on one template, copies it once, then compares the copy with the
// template field by field. `type` is only a label for the failure trace and the two template
// paths; nothing ties it to T, so a new call must keep the two in step.
template <class T>
void ExpectCopied(const char* type, const std::vector<Field<T>>& fields) {
    SCOPED_TRACE(type);
    eng::Entity& original = eng::Assets::CreateTemplate(std::string("Copies/") + type);
    // A second template with an untouched component supplies the defaults, so the tables need not
    // repeat them and stay right when a default changes.
    eng::Entity& fresh = eng::Assets::CreateTemplate(std::string("Copies/Defaults/") + type);
    T& changed = original.AddComponent<T>();
    const T& defaults = fresh.AddComponent<T>();
    // The bumps must come before Instantiate, or the copy would be taken from the defaults. A
    // field listed twice is bumped twice, which puts a bool back at its default and fails the
    // first check below.
    for (const Field<T>& f : fields)
        f.bump(changed);
    // The copy is read as Instantiate leaves it, so a listed field that the component changes
    // while being copied also counts as a mismatch.
    const eng::Entity& copy = eng::Instantiate(original);
    const T* copied = copy.GetComponent<T>();
    // Stops before the null pointer is read. ASSERT returns from this function only, so the test
    // goes on to the next component type.
    ASSERT_NE(copied, nullptr) << "left out of the copy";
    for (const Field<T>& f : fields) {
        SCOPED_TRACE(f.name);
        // Guards the row itself: if the bump had no effect, a copy that ignored the field would
        // still match the template, and the check below would prove nothing.
        EXPECT_NE(f.show(changed), f.show(defaults)) << "the row leaves it at its default";
        EXPECT_EQ(f.show(*copied), f.show(changed));
    }
}

// The tables are kept by hand and nothing compares them with the classes, so a new setting is
// covered only once it has a row here. The calls are independent, each with its own pair of
// templates.
TEST_F(CopyTest, EverySettingOfTheTemplatesComponentsReachesTheCopy) {
    using Dravo::VehicleController;
    using Dravo::VehicleWheel;
    ExpectCopied<VehicleController>(
        "VehicleController",
        {F<VehicleController>("maxSpeedForward", &VehicleController::maxSpeedForward),
         F<VehicleController>("maxSpeedReverse", &VehicleController::maxSpeedReverse),
         F<VehicleController>("tireFriction", &VehicleController::tireFriction),
         F<VehicleController>("antiRoll", &VehicleController::antiRoll),
         F<VehicleController>("maxSteerAngle", &VehicleController::maxSteerAngle),
         F<VehicleController>("brakeBalance", &VehicleController::brakeBalance),
         F<VehicleController>("tireFrictionBalance", &VehicleController::tireFrictionBalance),
         F<VehicleController>("aeroBalance", &VehicleController::aeroBalance),
         F<VehicleController>("handlingBias", &VehicleController::handlingBias),
         F<VehicleController>("maxDriveForce", &VehicleController::maxDriveForce),
         F<VehicleController>("driveBalance", &VehicleController::driveBalance),
         F<VehicleController>("forceCurveShape", &VehicleController::forceCurveShape),
         F<VehicleController>("maxDriveSlip", &VehicleController::maxDriveSlip),
         F<VehicleController>("driveForceToMaxSlip", &VehicleController::driveForceToMaxSlip),
         F<VehicleController>("maxBrakeForce", &VehicleController::maxBrakeForce),
         F<VehicleController>("brakeForceToMaxSlip", &VehicleController::brakeForceToMaxSlip),
         F<VehicleController>("tractionControl", &VehicleController::tractionControl),
         F<VehicleController>("tractionControlRatio", &VehicleController::tractionControlRatio),
         F<VehicleController>("steeringAssist", &VehicleController::steeringAssist),
         F<VehicleController>("steeringAssistRatio", &VehicleController::steeringAssistRatio),
         F<VehicleController>("rollingResistance", &VehicleController::rollingResistance),
         F<VehicleController>("aeroDrag", &VehicleController::aeroDrag),
         F<VehicleController>("aeroDownforce", &VehicleController::aeroDownforce),
         F<VehicleController>("processContacts", &VehicleController::processContacts),
         F<VehicleController>("impactMinSpeed", &VehicleController::impactMinSpeed),
         F<VehicleController>("impactInterval", &VehicleController::impactInterval),
         F<VehicleController>("impactIntervalSpread", &VehicleController::impactIntervalSpread)});
    ExpectCopied<VehicleWheel>(
        "VehicleWheel",
        {F<VehicleWheel>("radius", &VehicleWheel::radius),
         F<VehicleWheel>("suspensionDistance", &VehicleWheel::suspensionDistance),
         F<VehicleWheel>("suspensionSpring", &VehicleWheel::suspensionSpring),
         F<VehicleWheel>("suspensionDamper", &VehicleWheel::suspensionDamper),
         F<VehicleWheel>("forceApplicationHeight", &VehicleWheel::forceApplicationHeight),
         F<VehicleWheel>("steer", &VehicleWheel::steer),
         F<VehicleWheel>("drive", &VehicleWheel::drive),
         F<VehicleWheel>("brake", &VehicleWheel::brake),
         F<VehicleWheel>("handbrake", &VehicleWheel::handbrake)});
    using Dravo::QelSetups;
    ExpectCopied<QelSetups>(
        "QelSetups",
        {F<QelSetups>("isIntegra", &QelSetups::isIntegra), F<QelSetups>("isHQ", &QelSetups::isHQ),
         F<QelSetups>("isRR", &QelSetups::isRR), F<QelSetups>("isHearse", &QelSetups::isHearse),
         F<QelSetups>("isVolvo", &QelSetups::isVolvo),
         F<QelSetups>("derbyVehicleType", &QelSetups::derbyVehicleType)});
    using Dravo::EngineDamage;
    ExpectCopied<EngineDamage>(
        "EngineDamage",
        {F<EngineDamage>("badEngineDamageLevel", &EngineDamage::badEngineDamageLevel),
         F<EngineDamage>("extremeEngineDamageLevel", &EngineDamage::extremeEngineDamageLevel),
         F<EngineDamage>("engDamage", &EngineDamage::engDamage)});
    using Dravo::QelAIDifficulty;
    ExpectCopied<QelAIDifficulty>(
        "QelAIDifficulty", {F<QelAIDifficulty>("isDemoDerby", &QelAIDifficulty::isDemoDerby),
                            F<QelAIDifficulty>("isIntegra", &QelAIDifficulty::isIntegra),
                            F<QelAIDifficulty>("isHQ", &QelAIDifficulty::isHQ),
                            F<QelAIDifficulty>("isRoadrunner", &QelAIDifficulty::isRoadrunner),
                            F<QelAIDifficulty>("isHearse", &QelAIDifficulty::isHearse),
                            F<QelAIDifficulty>("isVolvo", &QelAIDifficulty::isVolvo)});
    using Vrek::TeamsAI;
    ExpectCopied<TeamsAI>("TeamsAI",
                          {F<TeamsAI>("teamCode", &TeamsAI::teamCode),
                           F<TeamsAI>("teamRankShow", &TeamsAI::teamRankShow),
                           F<TeamsAI>("currentRacersInTeam", &TeamsAI::currentRacersInTeam)});
    using Vrek::QelMirrorCamera;
    ExpectCopied<QelMirrorCamera>(
        "QelMirrorCamera", {F<QelMirrorCamera>("isReplay", &QelMirrorCamera::isReplay),
                            F<QelMirrorCamera>("raceStarted", &QelMirrorCamera::raceStarted)});
    using Vrek::ChildCameraPosition;
    ExpectCopied<ChildCameraPosition>("ChildCameraPosition",
                                      {F<ChildCameraPosition>("mode", &ChildCameraPosition::mode)});
    using Vrek::ProgressTracker;
    ExpectCopied<ProgressTracker>(
        "ProgressTracker",
        {F<ProgressTracker>("lookAheadForTargetOffset", &ProgressTracker::lookAheadForTargetOffset),
         F<ProgressTracker>("lookAheadForTargetFactor", &ProgressTracker::lookAheadForTargetFactor),
         F<ProgressTracker>("lookAheadForSpeedOffset", &ProgressTracker::lookAheadForSpeedOffset),
         F<ProgressTracker>("lookAheadForSpeedFactor", &ProgressTracker::lookAheadForSpeedFactor)});
    using Vrek::RacerName;
    ExpectCopied<RacerName>("RacerName",
                            {F<RacerName>("visibleDistance", &RacerName::visibleDistance)});
    using Vrek::RacerDetails;
    using Vrek::Statistics;
    // The three texts live in the `racerDetails` record, so their rows use the three-argument F.
    // Each needs its own row, since Bump has no overload for a whole record.
    ExpectCopied<Statistics>(
        "Statistics",
        {F<Statistics>("racerName", &Statistics::racerDetails, &RacerDetails::racerName),
         F<Statistics>("vehicleName", &Statistics::racerDetails, &RacerDetails::vehicleName),
         F<Statistics>("trackCode", &Statistics::racerDetails, &RacerDetails::trackCode),
         F<Statistics>("registerDistance", &Statistics::registerDistance),
         F<Statistics>("interval", &Statistics::interval),
         F<Statistics>("infiniteLaps", &Statistics::infiniteLaps)});
}

// References to parts of the template (the wheel's visible mesh, the set-up's car, the circuit's
// nodes) point at the copy's parts; references outside it stay.
TEST_F(CopyTest, ReferencesIntoTheTemplatePointAtTheCopysParts) {
    eng::Entity& car = eng::Assets::CreateTemplate("Copies/Car");
    auto& controller = car.AddComponent<Dravo::VehicleController>();
    auto& setups = car.AddComponent<Dravo::QelSetups>();
    // A reference to a component on the same entity, the simplest case: the copy has to swap it
    // for its own controller.
    setups.m_target = &controller;
    eng::Entity& wheel = eng::Entity::Create("Wheel", car.GetTransform());
    auto& w = wheel.AddComponent<Dravo::VehicleWheel>();
    // The mesh is a child of the wheel, itself a child of the car, so this reference is held and
    // resolved below the root of the template.
    w.visual = &eng::Entity::Create("Visual", wheel.GetTransform()).GetTransform();

    eng::Entity& track = eng::Assets::CreateTemplate("Copies/Track");
    std::vector<eng::Handle<eng::Transform>> nodes;
    for (int i = 0; i < 3; ++i)
        nodes.emplace_back(&eng::Entity::Create("Node", track.GetTransform()).GetTransform());
    // Here the references sit in a list handed over when the component is added, not in a single
    // public field.
    track.AddComponent<Vrek::WaypointCircuit>(nodes);

    const eng::Entity& carCopy = eng::Instantiate(car);
    const auto* copiedSetups = carCopy.GetComponent<Dravo::QelSetups>();
    // Compares addresses, so a reference still aimed at the template's controller fails even
    // though both controllers hold equal values.
    EXPECT_EQ(copiedSetups->m_target.Get(), carCopy.GetComponent<Dravo::VehicleController>());
    const auto* copiedWheel = carCopy.GetComponentInChildren<Dravo::VehicleWheel>();
    ASSERT_NE(copiedWheel, nullptr);
    // Looks the mesh up by name under the copied wheel, which gives the expected transform without
    // going through the reference being tested.
    EXPECT_EQ(copiedWheel->visual.Get(), copiedWheel->GetTransform().Find("Visual"));

    const eng::Entity& trackCopy = eng::Instantiate(track);
    const auto* circuit = trackCopy.GetComponent<Vrek::WaypointCircuit>();
    // The size is checked first because the loop below would pass without testing anything on an
    // empty list.
    ASSERT_EQ(circuit->Waypoints().size(), 3u);
    // A node left pointing at the template has the template as its ancestor, not the copy, and
    // fails here.
    for (const auto& node : circuit->Waypoints())
        EXPECT_TRUE(node->IsChildOf(trackCopy.GetTransform()));
    EXPECT_EQ(circuit->NumPoints(), 3) << "the copy works out its own route when it wakes";
}

}  // namespace
