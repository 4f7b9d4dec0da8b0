// The 3D pass. Sections: shaders; camera; models and instance upload; the scene walk; drawing.
#include "render/SceneRenderer.h"

#include <cmath>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/engine/Presentation.h"
#include "render/Palette.h"
#include "render/Poses.h"

namespace kg::render {

// ---- shaders -------------------------------------------------------------------------------------

namespace {

// Locations 3 to 7 and 9 advance once per instance, the others once per vertex; Upload and
// BindInstances set them by these same numbers. The weight a_tintWeight decides how far a vertex
// takes the instance's colour: at 0 it keeps its own, at 1 it is multiplied by the tint. The
// tint's alpha applies in full whatever the weight.
const char* kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_tint;
layout(location = 8) in float a_tintWeight;
layout(location = 9) in float i_flash;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out float v_flash;
void main() {
  v_flash = i_flash;
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = mat3(model) * a_normal;
  v_color = vec4(a_color.rgb * mix(vec3(1.0), i_tint.rgb, a_tintWeight), a_color.a * i_tint.a);
  gl_Position = u_viewProj * world;
}
)";

// Normals are turned round on back faces because culling is off, so both sides of a thin part are
// lit. The flash is mixed in before the fog, so a distant flash fades too. Fog starts 35 units
// away and stops at 0.92: at 100 units it is 1 - exp(-65 * 0.013), about 0.57. The fog colour is a
// constant here while Draw gives the sky palette::kFog, so a change to one concerns the other.
const char* kSceneFragment = R"(#version 300 es
precision highp float;  // ES 3.0 guarantees it; canvas and world coordinates need it
uniform vec3 u_camera;
uniform float u_glow;  // 0 lit by the sun, 1 its own light
uniform float u_rim;   // translucent models brighten and thicken toward their silhouette
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in float v_flash;
out vec4 o_color;
const vec3 kSunDirection = normalize(vec3(0.35, 0.8, -0.45));
const vec3 kSun = vec3(0.62, 0.58, 0.5);
const vec3 kSky = vec3(0.6, 0.66, 0.74);
const vec3 kGround = vec3(0.42, 0.38, 0.34);
const vec3 kFog = vec3(0.847, 0.91, 0.933);
void main() {
  vec3 n = normalize(gl_FrontFacing ? v_normal : -v_normal);
  vec3 ambient = mix(kGround, kSky, n.y * 0.5 + 0.5);
  vec3 lit = v_color.rgb * (ambient + kSun * max(dot(n, kSunDirection), 0.0));
  lit = mix(lit, v_color.rgb * 1.08, u_glow);
  float alpha = v_color.a;
  if (u_rim > 0.0) {
    float edge = 1.0 - abs(dot(n, normalize(u_camera - v_world)));
    edge = edge * edge;
    alpha = clamp(alpha + edge * 0.45, 0.0, 1.0);
    lit += vec3(edge * 0.35);
  }
  lit = mix(lit, vec3(1.0), v_flash);
  float distance = length(v_world - u_camera);
  float fog = clamp(1.0 - exp(-max(distance - 35.0, 0.0) * 0.013), 0.0, 0.92);
  o_color = vec4(mix(lit, kFog, fog), alpha);
}
)";

// The backdrop behind everything, by view direction: sky above the horizon, a calm sea below it, both
// melting into the fog colour at the horizon. A screen-filling triangle.
const char* kSkyVertex = R"(#version 300 es
uniform vec3 u_forward;
uniform vec3 u_right;  // scaled by the half-width of the view at distance 1
uniform vec3 u_up;     // scaled by its half-height
out vec3 v_direction;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_direction = u_forward + u_right * corner.x + u_up * corner.y;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The direction is normalized per pixel, since interpolation between the corners does not keep
// unit length. Its y is then the sine of the elevation: the sky reaches its top colour at 0.45,
// about 27 degrees up, and the sea its full colour at 0.35, about 20 degrees down.
const char* kSkyFragment = R"(#version 300 es
precision highp float;  // ES 3.0 guarantees it; canvas and world coordinates need it
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_sea;
in vec3 v_direction;
out vec4 o_color;
void main() {
  float height = normalize(v_direction).y;
  vec3 color = height > 0.0 ? mix(u_horizon, u_top, smoothstep(0.0, 0.45, height))
                            : mix(u_horizon, u_sea, smoothstep(0.0, 0.35, -height));
  o_color = vec4(color, 1.0);
}
)";

// First of five locations in a row, 3 to 7: the four columns of the matrix, then the tint.
// Location 8 belongs to the vertices, which is why the flash sits apart at 9.
constexpr GLuint kInstanceAttribute = 3;
constexpr GLuint kFlashAttribute = 9;

// How white a flashed model is drawn `age` seconds after its flash, and how far to the side a shaken one
// is drawn: a few quick swings that die down.
float FlashOf(double age) {
  // A stamp ahead of the clock gives a negative age and counts as no flash, as does one that has
  // run out.
  if (age < 0 || age >= MeshRenderer::kFlashSeconds) return 0.f;
  return 0.8f * (1.f - static_cast<float>(age) / MeshRenderer::kFlashSeconds);
}
// A punched model's scale: half again as large at once, springing back with a wobble.
float PunchOf(double age) {
  // Exactly 1 outside the punch, which AddMesh compares against to skip a matrix product.
  if (age < 0 || age >= MeshRenderer::kPunchSeconds) return 1.f;
  float t = static_cast<float>(age) / MeshRenderer::kPunchSeconds;
  // The cosine makes one and a half turns while the squared factor fades it: 1.5 at t = 0, about
  // 0.78 at t = 1/3, about 1.06 at t = 2/3, and 1 at the end.
  return 1.f + 0.5f * (1.f - t) * (1.f - t) * std::cos(3.f * Mathf::PI * t);
}
float ShakeOf(double age) {
  // Exactly 0 at rest, so Collect can leave the object's matrix alone.
  if (age < 0 || age >= MeshRenderer::kShakeSeconds) return 0.f;
  float t = static_cast<float>(age);
  // Fourteen swings a second, at most 0.12 to each side, shrinking in a straight line to nothing
  // at kShakeSeconds. The sine starts at 0, so the model does not jump on the first frame.
  return 0.12f * (1.f - t / MeshRenderer::kShakeSeconds) * std::sin(2.f * Mathf::PI * 14.f * t);
}

// Built only from what stays fixed during one play, so each frame of a burst gets the same seed
// and only the age moves on. Playing it again changes the count, and with it the seed.
uint32_t BurstSeed(const ParticleSystem& system) {
  uint64_t bits = 0;
  std::memcpy(&bits, &system.lastPlayTime, sizeof bits);
  // The upper half of the time's bits is folded onto the lower, so that both halves count in the
  // 32-bit result.
  uint32_t h = static_cast<uint32_t>(bits ^ (bits >> 32)) ^ static_cast<uint32_t>(system.playCount) * 0x9E3779B1u;
  // The name tells apart bursts started at the same moment with equal counts. The cast keeps bytes
  // above 127 positive whether or not char is signed.
  for (char c : system.gameObject()->Name()) h = h * 31u + static_cast<unsigned char>(c);
  return h;
}

// Column 3 is the place of the object in the world; column 0 is its x axis, whose length is the
// scale along x.
Vector3 Column(const Mat4& m, int c) { return {m.At(0, c), m.At(1, c), m.At(2, c)}; }

}  // namespace

// ---- camera --------------------------------------------------------------------------------------

CameraView SceneCamera() {
  CameraView view;
  // A main camera on an inactive object counts as none.
  if (Camera* camera = Camera::main.Get(); camera && camera->gameObject()->ActiveInHierarchy()) {
    view.position = camera->gameObject()->Position();
    view.rotation = camera->gameObject()->Rotation();
    view.fieldOfView = camera->fieldOfView;
    view.nearClip = camera->nearClip;
    view.farClip = camera->farClip;
  } else {  // behind the vessel, looking down the road at the coming waves
    // Field of view and clip distances keep the defaults of CameraView here: 55 degrees, 0.3 and
    // 400.
    view.position = {0, 13.f, -15.5f};
    view.rotation = Quaternion::Euler({34, 0, 0});
  }
  return view;
}

// ---- models and instance upload ------------------------------------------------------------------

SceneRenderer::SceneRenderer()
    : pendingScene_(std::make_unique<PendingProgram>(kSceneVertex, kSceneFragment, "scene")),
      pendingSky_(std::make_unique<PendingProgram>(kSkyVertex, kSkyFragment, "sky")) {
  // Stays without attributes: the sky's vertex shader makes its three corners from gl_VertexID.
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &instanceBuffer_);
  // The shadow and the spark are kept outside models_, so Draw can place them among the passes and
  // GlowOf can know them by address. The destructor has to release them separately for the same
  // reason.
  shadow_ = Upload(BuildShadowDisc(), {Finish::Glowing, 0});
  MeshBuilder spark;
  spark.Ball({0, 0, 0}, {1, 1, 1}, Color::White(), 0);
  spark_ = Upload(spark.Take(), {Finish::Glowing, 0});
}

bool SceneRenderer::BuildSpareModel() {
  // The flag still tells of the frame just drawn: if that frame built a model, the loop does not
  // start, so a frame and its spare together never build a spare on top of another model. The
  // index only moves forward, and variant 0 stands for each kind.
  const std::vector<std::string>& kinds = ModelKinds();
  // Kinds that frames have built already cost a look-up; the first one built ends the loop.
  while (!builtThisFrame_ && nextSpare_ < kinds.size()) ModelFor(kinds[nextSpare_++], 0);
  return nextSpare_ < kinds.size();
}

void SceneRenderer::Finish() {
  // To be called once, and before the first Draw or DrawModel, which need the programs and
  // locations set here. The pending programs are gone afterwards, so ProgramsDone may not be asked
  // again.
  program_ = pendingScene_->Finish();
  skyProgram_ = pendingSky_->Finish();
  pendingScene_.reset();
  pendingSky_.reset();
  uViewProj_ = glGetUniformLocation(program_, "u_viewProj");
  uCamera_ = glGetUniformLocation(program_, "u_camera");
  uGlow_ = glGetUniformLocation(program_, "u_glow");
  uRim_ = glGetUniformLocation(program_, "u_rim");
  const char* sky[] = {"u_forward", "u_right", "u_up", "u_top", "u_horizon", "u_sea"};
  // The order of the names is the order of the indices Draw uses for uSky_; the two must change
  // together.
  for (size_t i = 0; i < std::size(sky); ++i) uSky_[i] = glGetUniformLocation(skyProgram_, sky[i]);
}

// Needs the GL context still current. A Model holds bare GL names and does not free them itself,
// so they are deleted here. GL ignores the name 0, so this also works when Finish was never
// reached.
SceneRenderer::~SceneRenderer() {
  auto release = [](Model& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  };
  for (auto& [key, model] : models_) release(*model);
  release(shadow_);
  release(spark_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteProgram(program_);
  glDeleteProgram(skyProgram_);
}

// Fills the buffers once and records the layout of the vertices in the vertex array. The instance
// attributes are only switched on here; their pointers come from BindInstances before each draw.
SceneRenderer::Model SceneRenderer::Upload(const MeshData& mesh, ModelInfo info) {
  Model m;
  m.info = info;
  m.indexCount = static_cast<GLsizei>(mesh.indices.size());
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  // The index buffer's binding is stored in the vertex array, so it has to be made while m.vao is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  // Bytes are normalized: 255 arrives in the shader as 1.0. The tint weight below is read the same
  // way.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 1, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, tint)));
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(kInstanceAttribute + i);
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(kInstanceAttribute + i, 1);
  }
  glEnableVertexAttribArray(kFlashAttribute);
  glVertexAttribDivisor(kFlashAttribute, 1);
  // Unbound so that a later index buffer binding cannot change this model's vertex array.
  glBindVertexArray(0);
  return m;
}

// Finds the model or builds it on first use. Variant 2 of a kind that has variants is stored under
// the kind's name followed by "#2"; for other kinds the variant is ignored and all share one
// model. The key is a member so that its memory is reused from mesh to mesh.
SceneRenderer::Model& SceneRenderer::ModelFor(const std::string& kind, int variant) {
  key_.assign(kind);
  if (UsesVariant(kind)) {
    key_ += '#';
    key_ += std::to_string(variant);
  }
  auto it = models_.find(key_);
  if (it == models_.end()) {
    auto model = std::make_unique<Model>(Upload(BuildModel(kind, variant), DescribeModel(kind)));
    // drawOrder_ holds plain pointers to models while the walk may still add new ones; each model
    // has its own allocation, so it stays where it is.
    it = models_.emplace(key_, std::move(model)).first;
    // Tells BuildSpareModel that this frame has already paid for a model.
    builtThisFrame_ = true;
  }
  return *it->second;
}

// ---- the scene walk ------------------------------------------------------------------------------

void SceneRenderer::Collect(GameObject& object, const Mat4& parent) {
  // Returning here leaves out the whole subtree, since children are reached only through their
  // parent.
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  Mat4 world = parent * Mat4::Place(object.LocalPosition(), object.LocalRotation(), object.LocalScale());
  for (const auto& component : object.Components()) {
    if (auto* mesh = dynamic_cast<MeshRenderer*>(component.get())) {
      // The shift is along the object's own x axis and changes the matrix for the components after
      // this one and for the children, so what hangs on a shaken object moves with it. It applies
      // even when the mesh is hidden.
      if (float side = ShakeOf(now_ - mesh->shakeTime); side != 0)
        world = world * Mat4::Place({side, 0, 0}, Quaternion::Identity(), Vector3::One());
      if (mesh->visible && !mesh->mesh.empty()) AddMesh(object, *mesh, world);
    } else if (auto* burst = dynamic_cast<ParticleSystem*>(component.get())) {
      // Never played, so lastPlayTime means nothing yet.
      if (burst->playCount <= 0) continue;
      float age = static_cast<float>(now_ - burst->lastPlayTime);
      EmitBurst(burst->kind, BurstSeed(*burst), age, Column(world, 3), object.Rotation(), object.LossyScale(),
                particles_);
    }
  }
  // Children come after the object's own components, which the health bars rely on: the background
  // must be in bars_ before its fill. They inherit the shake, but not the punch or the pose, which
  // AddMesh applies to its own copy.
  for (GameObject* child : object.Children()) Collect(*child, world);
}

void SceneRenderer::AddMesh(const GameObject& object, const MeshRenderer& mesh, const Mat4& world) {
  // Health bars: a background on the bar object, its child's x scale is the fill.
  if (mesh.mesh == "hpbar_bg") {
    // The width follows the world scale: at x scale 0.5 a bar is 1.6 * 0.5 = 0.8 units wide. It
    // starts full, in the background's colour, until a fill child says otherwise.
    bars_.push_back({&object, Column(world, 3), kBarWidth * Column(world, 0).Magnitude(), 1.f, mesh.color, mesh.color});
    return;
  }
  if (mesh.mesh == "hpbar_fill") {
    // Only the latest bar can be the parent's, given the order of the walk. A fill without its
    // background is dropped; neither mesh ever becomes a model.
    if (!bars_.empty() && bars_.back().owner == object.Parent()) {
      bars_.back().fill = std::clamp(object.LocalScale().x, 0.f, 1.f);
      bars_.back().fillColor = mesh.color;
    }
    return;
  }
  Mat4 placed = world;
  // Products apply to a vertex from right to left: the pose first, then the punch, then the
  // object's place. So the punch enlarges the posed model around the object's origin.
  if (float punch = PunchOf(now_ - mesh.punchTime); punch != 1.f)
    placed = placed * Mat4::Place({}, Quaternion::Identity(), Vector3::One() * punch);
  // The last argument depends on where the object stands: at x = 0 and x = 1 with z = 0 it is 0
  // and 1.7, so neighbours do not hand over the same value.
  if (auto* animator = object.GetComponent<Animator>())
    placed = placed * PoseOf(*animator, mesh.mesh, now_, Column(world, 3).x * 1.7f + Column(world, 3).z * 0.3f);
  Model& model = ModelFor(mesh.mesh, mesh.variant);
  // An empty list means the model is met for the first time this frame, so it is queued just once.
  // This holds because Draw empties each list after drawing it.
  if (model.instances.empty()) drawOrder_.push_back(&model);
  model.instances.push_back({placed, mesh.color, FlashOf(now_ - mesh.flashTime)});
  if (model.info.shadowRadius > 0) {
    Vector3 at = Column(world, 3);
    // Taken from world, not placed, so a punch or a pose leaves the shadow alone. A radius of 0.5
    // on an object at scale 2 gives a disc of radius 1, raised by 0.03 to keep it clear of the
    // ground.
    float r = model.info.shadowRadius * Column(world, 0).Magnitude();
    shadow_.instances.push_back(
        {Mat4::Place(at + Vector3{0, 0.03f, 0}, Quaternion::Identity(), {r, 1, r}), palette::Hex(0x1B2A38, 0.22f)});
  }
}

// ---- drawing -------------------------------------------------------------------------------------

void SceneRenderer::UseSceneProgram(const CameraView& camera, float aspect) {
  Mat4 viewProj = Mat4::Perspective(camera.fieldOfView, aspect, camera.nearClip, camera.farClip) *
                  Mat4::View(camera.position, camera.rotation);
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
  glUniform3f(uCamera_, camera.position.x, camera.position.y, camera.position.z);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // two-sided: thin parts (flags, capes) show from behind too
  // With culling off the winding removes nothing, but it decides gl_FrontFacing, by which the
  // fragment shader turns the normals.
  glFrontFace(GL_CW);       // the engine's axes are left-handed
}

// ES 3.0 has no draw call with a first instance, so the offset goes into the pointers: with first
// = 3 they start three Instances into the buffer. A pointer also captures the buffer bound to
// GL_ARRAY_BUFFER at that moment, hence the binding before them.
void SceneRenderer::BindInstances(const Model& model, size_t first) {
  glBindVertexArray(model.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  auto base = first * sizeof(Instance);
  auto stride = static_cast<GLsizei>(sizeof(Instance));
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + size_t{c} * 4 * sizeof(float)));
  glVertexAttribPointer(kInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(kFlashAttribute, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(Instance, flash)));
}

void SceneRenderer::DrawModel(const std::string& kind, int variant, const Mat4& placement, const CameraView& camera,
                              float aspect) {
  // Comes before the buffer is bound, because building a model binds its own vertex buffer to
  // GL_ARRAY_BUFFER.
  Model& m = ModelFor(kind, variant);
  const Instance one{placement, Color::White()};
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Replaces the contents of the buffer shared with Draw, which fills it anew each frame.
  glBufferData(GL_ARRAY_BUFFER, sizeof one, &one, GL_STREAM_DRAW);
  UseSceneProgram(camera, aspect);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glUniform1f(uGlow_, GlowOf(m));
  glUniform1f(uRim_, 0.f);
  BindInstances(m, 0);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, 1);
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
}

float SceneRenderer::GlowOf(const Model& model) const {
  // Both built-in models are uploaded as Glowing, which would give 0.55, so they are recognised by
  // address before the finish is looked at.
  if (&model == &shadow_) return 1.f;  // flat, unlit
  if (&model == &spark_) return 0.6f;  // partly lit, so a burst keeps its round shape
  switch (model.info.finish) {
    case Finish::Matte: return 0.f;
    case Finish::Glowing: return 0.55f;
    case Finish::Translucent: return 0.2f;
    case Finish::Decal: return 0.f;
  }
  return 0.f;
}

void SceneRenderer::Draw(Engine& engine, const CameraView& camera, float aspect, FrameStats& stats) {
  // One reading of the clock serves the whole frame, so flashes, shakes, poses and bursts agree on
  // the time.
  now_ = engine.clock().time;
  builtThisFrame_ = false;
  bars_.clear();
  particles_.clear();
  drawOrder_.clear();
  // Fills bars_, particles_, drawOrder_ and the instance lists in one walk. The bars stay readable
  // through Bars until the next Draw.
  for (GameObject* root : engine.Roots()) Collect(*root, Mat4{});

  // Particles are instances of the spark model, coloured by their burst.
  for (const Particle& p : particles_)
    spark_.instances.push_back({Mat4::Place(p.position, Quaternion::Identity(), Vector3::One() * p.size), p.color});

  // Opaque models first, then what is blended: decals on the ground, shadows, particles, translucent
  // models.
  auto order = [](const Model* m) {
    return m->info.finish == Finish::Translucent ? 2 : m->info.finish == Finish::Decal ? 1 : 0;
  };
  // Stable, so models of the same rank keep the order in which the walk met them.
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                   [&order](const Model* a, const Model* b) { return order(a) < order(b); });
  std::vector<Model*> passes = drawOrder_;
  auto firstTranslucent =
      std::find_if(passes.begin(), passes.end(), [](Model* m) { return m->info.finish == Finish::Translucent; });
  // Placed before the first translucent model, or at the end when there is none: opaque, decal,
  // translucent becomes opaque, decal, shadow, spark, translucent. Both are in the list even when
  // they have no instances.
  passes.insert(firstTranslucent, {&shadow_, &spark_});

  // One upload of every instance of the frame; each draw points at its slice.
  uploaded_.clear();
  std::vector<size_t> starts;
  for (Model* m : passes) {
    // Where this model's slice begins, counted in instances: lists of 3, 2 and 4 start at 0, 3 and
    // 5.
    starts.push_back(uploaded_.size());
    uploaded_.insert(uploaded_.end(), m->instances.begin(), m->instances.end());
  }
  stats.Mix(uploaded_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Giving the buffer a new store each frame lets the driver keep the old one for draws still
  // under way instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded_.size() * sizeof(Instance)), uploaded_.data(),
               GL_STREAM_DRAW);

  // Backdrop.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(skyProgram_);
  auto uniform3 = [](GLint at, Vector3 v) { glUniform3f(at, v.x, v.y, v.z); };
  // Half the height of the view at distance 1, about 0.52 for 55 degrees. Times the aspect it is
  // half the width, so the backdrop's directions match the projection of the scene.
  float tanY = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
  uniform3(uSky_[0], camera.rotation * Vector3::Forward());
  uniform3(uSky_[1], camera.rotation * Vector3::Right() * (tanY * aspect));
  uniform3(uSky_[2], camera.rotation * Vector3::Up() * tanY);
  uniform3(uSky_[3], {palette::kSkyTop.r, palette::kSkyTop.g, palette::kSkyTop.b});
  uniform3(uSky_[4], {palette::kFog.r, palette::kFog.g, palette::kFog.b});
  uniform3(uSky_[5], {palette::kSea.r, palette::kSea.g, palette::kSea.b});
  glBindVertexArray(skyVao_);
  // With the depth test off nothing is written to depth either, so the sky cannot hide a model.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats.Count(1, 1);

  UseSceneProgram(camera, aspect);
  // Colour is mixed by the source's alpha, while alpha itself adds up as coverage: 0.5 over 0.5
  // gives 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  for (size_t i = 0; i < passes.size(); ++i) {
    Model& m = *passes[i];
    if (m.instances.empty()) continue;
    bool blended =
        &m == &shadow_ || &m == &spark_ || m.info.finish == Finish::Translucent || m.info.finish == Finish::Decal;
    if (blended) {
      glEnable(GL_BLEND);
      // Blended models are still tested against the opaque ones but leave no depth, so they do not
      // cut holes into each other where they overlap.
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    // A decal lies on the ground it covers: pulled toward the eye in depth, not lifted, which would
    // shift it against the ground as the view slants.
    if (m.info.finish == Finish::Decal) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.f, -2.f);
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glUniform1f(uGlow_, GlowOf(m));
    glUniform1f(uRim_, m.info.finish == Finish::Translucent ? 1.f : 0.f);
    // starts runs parallel to passes, so neither may be reordered after the upload.
    BindInstances(m, starts[i]);
    auto count = static_cast<GLsizei>(m.instances.size());
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, count);
    stats.Count(m.indexCount / 3, count);
    // Required before the next frame: AddMesh takes a list that is not empty as already queued.
    // The memory is kept for reuse.
    m.instances.clear();
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Depth writes go back on because clearing the depth buffer obeys this mask as well.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace kg::render
