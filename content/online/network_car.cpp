#include "content/online/network_car.h"

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/net/networked_object.h"
#include "engine/net/networked_transform.h"
#include "game/online/mp_car_cam.h"
#include "game/online/mp_child_camera_position.h"
#include "game/online/network_vehicle.h"
#include "game/online/vehicle_average_velocity.h"
#include "game/online/vehicle_network_input.h"
#include "game/race/race_types.h"
#include "game/vehicles/camera/child_camera_position.h"

namespace content {

namespace {

// The camera node: where the camera glides in to, and what its chase follows. Behind and above
// the car, looking a little down at it.
constexpr float kNodeBehind = 3.5f;
constexpr float kNodeAboveRoof = 1.2f;
constexpr float kNodePitch = 10;
// The chase stands a little back from the node and above it, looking at it.
constexpr float kChaseDistance = 2;
constexpr float kChaseHeight = 0.6f;
constexpr float kChaseLookAtHeight = 0;

void AddCamNode(const CarSheet& sheet, eng::Entity& car, MPCarCam& camera) {
    eng::Entity& node = eng::Entity::Create("CamNode", car.GetTransform());
    node.GetTransform().SetLocalPosition({0,
                                          sheet.groundClearance + sheet.bodyHeight + kNodeAboveRoof,
                                          -sheet.length / 2 - kNodeBehind});
    node.GetTransform().SetLocalEulerAngles({kNodePitch, 0, 0});
    camera.camNode = &node.GetTransform();
    camera.distance = kChaseDistance;
    camera.height = kChaseHeight;
    camera.lookAtHeight = kChaseLookAtHeight;
}

// The online camera reads its views from markers of its own, beside the race camera's.
void MarkBothKinds(eng::Entity& car) {
    for (Vrek::ChildCameraPosition* marker :
         car.GetComponentsInChildren<Vrek::ChildCameraPosition>(true))
        marker->GetEntity().AddComponent<MPChildCameraPosition>().mode = marker->mode;
}

}  // namespace

eng::Entity& BuildNetworkCarTemplate(const CarSheet& sheet) {
    eng::Entity& car = BuildCarTemplate(sheet, CarRole::Online);
    car.SetTag(Vrek::kPlayerTag);
    car.AddComponent<eng::NetworkedObject>();
    car.AddComponent<eng::NetworkedTransform>();
    car.AddComponent<VehicleNetworkInput>();
    AddCamNode(sheet, car, car.AddComponent<MPCarCam>());
    car.AddComponent<NetworkVehicle>();
    car.AddComponent<VehicleAverageVelocity>();
    MarkBothKinds(car);
    return car;
}

}  // namespace content
