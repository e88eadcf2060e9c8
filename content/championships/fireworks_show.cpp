/*
 * Counts down frame by frame and, each time the interval runs out, emits one burst of sparks from
 * a random point around the object.
 */
#include "content/championships/fireworks_show.h"

#include <array>

#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

namespace content {

namespace {

constexpr std::array<eng::Color, 5> kColours{{{1, 0.35f, 0.25f, 1},
                                              {1, 0.85f, 0.3f, 1},
                                              {0.4f, 0.8f, 1, 1},
                                              {0.6f, 1, 0.5f, 1},
                                              {1, 0.5f, 0.95f, 1}}};

}  // namespace

void FireworksShow::Update() {
    // The countdown starts at 0, so the first update already fires. It is reset, not added to, so
    // a long frame gives one burst and no backlog.
    runtime_.untilNext -= eng::Time::DeltaTime();
    if (runtime_.untilNext > 0) return;
    runtime_.untilNext = interval;
    Burst();
}

void FireworksShow::Burst() {
    eng::ParticleSystem* particles = GetEntity().GetComponent<eng::ParticleSystem>();
    if (particles == nullptr) return;
    // Halved because `spread` is the full size of the box: 40 wide means up to 20 either side.
    const eng::Vec3 centre =
        GetTransform().Position() + eng::Vec3{eng::Random::Range(-spread.x, spread.x) / 2,
                                              eng::Random::Range(-spread.y, spread.y) / 2,
                                              eng::Random::Range(-spread.z, spread.z) / 2};
    // Drawn once per burst, so its sparks share a colour; the upper bound must be exclusive to
    // stay inside the array.
    const eng::Color colour =
        kColours[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(kColours.size())))];
    for (int i = 0; i < sparks; ++i) {
        eng::EmitParams spark;
        spark.position = centre;
        spark.velocity = eng::Random::OnUnitSphere() * burstSpeed;
        spark.startColor = colour;
        particles->Emit(spark, 1);
    }
}

}  // namespace content
