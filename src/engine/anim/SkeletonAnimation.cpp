/*
 * Turns the output of an animation state into placed bone objects, posed look shapes and slot
 * renderers. Once per frame after Update, the world's system calls Advance, which moves the state
 * on and runs ApplyPose: the state fills the pose lists, the skin goes over them, then bones, look
 * and slots are posed. Bones must come before the look, since PoseLook reads the matrices that
 * PoseBones leaves in boneNow_. After LateUpdate, skeletons with overridden bones or aims repeat
 * the bone and look steps. A BoneAim enters itself in the skeleton's list and is asked for its
 * target in the middle of PoseBones, while a BoneFollower reads a bone's finished world matrix.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Advances the world's skeletons once per frame, after Update.
class AnimationSystem {
public:
    explicit AnimationSystem(World& w) {
        // The hook holds `this` and the world by reference, so both must outlive the hooks. The
        // frame time is read when the hook runs.
        w.AddHook(FramePhase::AfterUpdate, [this, &w] { Step(w.time().deltaTime); });
        w.AddHook(FramePhase::LateUpdate, [this] { Refresh(); });
    }
    // There is no matching removal: a destroyed skeleton leaves an empty Ref, which Step clears
    // out.
    void Add(SkeletonAnimation* s) { skeletons_.emplace_back(s); }

private:
    void Step(float dt) {
        bool holes = false;
        // An index stays usable if the list grows during the loop, where an iterator would not.
        // Empty entries are erased after the loop, so no skeleton is skipped by shifting.
        for (size_t i = 0; i < skeletons_.size(); ++i) {
            SkeletonAnimation* s = skeletons_[i].get();
            if (!s) {
                holes = true;
                continue;
            }
            if (s->isActiveAndEnabled() && !s->freeze) s->Advance(dt);
        }
        if (holes)
            skeletons_.erase(std::remove_if(skeletons_.begin(), skeletons_.end(), [](const auto& r) { return !r; }),
                             skeletons_.end());
    }
    // Code may place overridden bones in LateUpdate: their shapes follow in this frame.
    void Refresh() {
        // `freeze` is not tested here: a held skeleton still follows bones that code moves. Aims
        // count as well, because their targets may have moved in LateUpdate.
        for (const auto& r : skeletons_)
            if (SkeletonAnimation* s = r.get(); s && s->isActiveAndEnabled() && (s->hasOverriddenBones() || s->hasAims()))
                s->RefreshOverrides();
    }
    std::vector<Ref<SkeletonAnimation>> skeletons_;
};

// Bit for bit (a -0 is not a 0 here: what is made from it may differ).
template <class T>
bool SameBits(const T& a, const T& b) {
    // The callers use this to decide whether a kept result still holds, so a false "different"
    // costs a recomputation and no more.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <class Pose>
bool SamePose(const Pose& a, const Pose& b) {
    // Compared field by field, so padding bytes in the struct cannot make equal poses look
    // different.
    return SameBits(a.offset, b.offset) && SameBits(a.rotation, b.rotation) && SameBits(a.scale, b.scale) &&
           SameBits(a.tint, b.tint) && a.visible == b.visible;
}

}  // namespace

// The x axis of the matrix is (a, b): its length gives the x scale and its direction the angle. A
// mirror with a = -1, d = 1 has det -1, so sx becomes -1, the angle 0 and the scale (-1, 1).
void DecomposeTRS(const Transform2D& m, Vector2& position, float& degrees, Vector2& scale) {
    position = {m.tx, m.ty};
    float det = m.a * m.d - m.b * m.c;
    float sx = std::hypot(m.a, m.b);
    // A collapsed x axis has no direction and would mean a division by zero below. The angle is
    // then 0 and the y scale keeps its length without a sign.
    if (sx < 1e-12f) {
        degrees = 0;
        scale = {0, std::hypot(m.c, m.d)};
        return;
    }
    // Giving sx the sign of the determinant puts a mirror into x and leaves det / sx positive.
    // Dividing a and b by the signed sx turns the angle to match.
    if (det < 0) sx = -sx;
    degrees = std::atan2(m.b / sx, m.a / sx) * Mathf::Rad2Deg;
    scale = {sx, det / sx};
}

// Members not listed here start from their defaults: the copy has no state, skin, poses, links or
// aims until it initializes, and then starts from `initialSkin`. The data is shared. A material of
// the renderer's own is cloned, so that the two objects do not change the same one; a shared
// material stays shared.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& o)
    : Component(o),
      dataName(o.dataName),
      initialSkin(o.initialSkin),
      initialAnimation(o.initialAnimation),
      initialLoop(o.initialLoop),
      freeze(o.freeze),
      skeletonScale(o.skeletonScale),
      boneRootName(o.boneRootName),
      overriddenBones(o.overriddenBones),
      data_(o.data_),
      color_(o.color_),
      materialOverride_(o.materialOverride_),
      // The copied look draws with the override too; what it had before goes with it.
      lookOverridden_(o.lookOverridden_),
      lookMaterial_(o.lookMaterialOwn_ && o.lookMaterial_ ? std::make_shared<Material>(*o.lookMaterial_)
                                                          : o.lookMaterial_),
      lookMaterialOwn_(o.lookMaterialOwn_) {}  // `look` and the bone objects are found again on the copy

void SkeletonAnimation::Awake() {
    world().Singleton<AnimationSystem>().Add(this);
    Initialize();
}

void SkeletonAnimation::OnDestroy() {
    if (state_) state_->ClearTracks();
}

// The slot and bone accessors call this first, so they work before Awake; once the state exists, a
// plain call returns at once. The state is made even without data, so a failed load is not tried
// again by such a call.
void SkeletonAnimation::Initialize(bool overwrite) {
    if (state_ && !overwrite) return;
    // Data already held wins over `dataName`, so changing the name later has no effect, even with
    // `overwrite`.
    if (!data_ && !dataName.empty()) data_ = SkeletonData::Load(dataName);
    state_ = std::make_unique<AnimationState>(data_);
    skin_.clear();
    // An unknown initial skin leaves skin_ empty, which ApplySkin treats as no skin; unlike
    // SetSkin, this logs nothing.
    if (data_ && !initialSkin.empty() && data_->FindSkin(initialSkin)) skin_ = initialSkin;
    if (!initialAnimation.empty()) state_->SetAnimation(0, initialAnimation, initialLoop);
    BuildBones();
    ApplyPose();
}

// Clearing bonesBuiltFor_ also rebuilds the slots, so attachments and colours set by code return
// to those of the data. Initialize(true) alone keeps them while the data and holder are unchanged.
// A null argument makes Initialize load `dataName` again, if it is set.
void SkeletonAnimation::SetData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    bonesBuiltFor_ = nullptr;  // new data: its bones are looked up again, even at an old address
    Initialize(true);
}

bool SkeletonAnimation::SetSkin(std::string_view name) {
    if (!data_ || !data_->FindSkin(name)) {
        Log::Warning("Skeleton '{}' has no skin '{}'", data_ ? data_->name() : dataName, name);
        return false;
    }
    skin_ = std::string(name);
    ApplyPose();
    return true;
}

// The poses become neutral before ApplySkin, because the skin multiplies its tint into what it
// finds. The tracks are not touched, so the next Advance poses from the animation again.
void SkeletonAnimation::SetToSetupPose() {
    for (auto& [_, pose] : poses_) pose = ShapePose{};
    ApplySkin();
    bonePoses_.assign(bones_.size(), ShapePose{});
    PoseBones();
    for (size_t i = 0; data_ && i < slots_.size(); ++i) {
        slots_[i].attachment = data_->slots()[i].attachment;
        slots_[i].color = data_->slots()[i].color;
    }
    PoseLook();
    PoseSlots();
}

// The animated poses of the shapes themselves stay; a bound shape moves because its bone does.
void SkeletonAnimation::SetBonesToSetupPose() {
    bonePoses_.assign(bones_.size(), ShapePose{});
    PoseBones();
    PoseLook();
}

void SkeletonAnimation::SetSlotsToSetupPose() {
    for (size_t i = 0; data_ && i < slots_.size(); ++i) {
        slots_[i].attachment = data_->slots()[i].attachment;
        slots_[i].color = data_->slots()[i].color;
    }
    PoseSlots();
}

void SkeletonAnimation::Advance(float dt) {
    if (!state_) return;
    state_->Update(dt);
    ApplyPose();
}

void SkeletonAnimation::ApplyPose() {
    if (!state_) return;
    state_->Apply(poses_);
    state_->ApplyBones(bonePoses_);
    // The skin multiplies in place, so it must run once per fresh result of the state: a skin tint
    // of 0.5 applied twice to the same pose would give 0.25.
    ApplySkin();
    PoseBones();
    PoseLook();
    PoseSlots();
}

// The state and skin are left out, as poses_ already carries the skin's tint. Slots need no step
// here: their objects are children of the bones and move with them.
void SkeletonAnimation::RefreshOverrides() {
    if (!state_) return;
    PoseBones();
    PoseLook();
}

// `mode` is a public field that code can change at any moment, so it is looked at afresh on each
// call.
bool SkeletonAnimation::hasOverriddenBones() const {
    for (const auto& b : bones_)
        if (b && b->mode == SkeletonBone::Mode::Override) return true;
    return false;
}

// A skin can hide a shape but not show one that the animation hides. Shapes the skin does not
// mention keep their pose.
void SkeletonAnimation::ApplySkin() {
    const Skin* skin = data_ && !skin_.empty() ? data_->FindSkin(skin_) : nullptr;
    if (!skin) return;
    for (auto& [name, pose] : poses_) {
        auto it = skin->shapes.find(name);
        if (it == skin->shapes.end()) continue;
        if (it->second.tint) pose.tint = pose.tint * *it->second.tint;
        if (it->second.hidden) pose.visible = false;
    }
}

// The found renderer is kept in `look`. When that one is destroyed the Ref reads null and the next
// call searches again.
LookRenderer* SkeletonAnimation::Look() {
    if (LookRenderer* r = look.get()) return r;
    LookRenderer* r = GetComponent<LookRenderer>();
    // The first look below the object, leaving out the bones (their slots draw looks too).
    for (size_t i = 0; !r && i < transform().childCount(); ++i) {
        GameObject& child = transform().GetChild(i)->gameObject();
        if (&child != boneRoot_.get()) r = child.GetComponentInChildren<LookRenderer>(true);
    }
    if (r) look = MakeRef(r);
    return r;
}

// Fills lists that run parallel to the data's bones, so one index serves bones_, bonePoses_,
// boneSetup_, boneNow_ and the caches alike.
void SkeletonAnimation::BuildBones() {
    // Nothing is rebuilt for the same data while the holder lives; if the holder was destroyed,
    // its bones are made anew.
    if (data_.get() == bonesBuiltFor_ && (boneRoot_ || !data_ || data_->bones().empty())) return;
    bonesBuiltFor_ = data_.get();
    links_.clear();  // the shapes' bones are found again
    bones_.clear();
    slots_.clear();
    boneSetup_.clear();
    boneSetupInverse_.clear();
    boneTurns_.clear();
    boneLocals_.clear();
    boneNow_.clear();
    if (!data_ || data_->bones().empty()) return;
    World& w = world();
    GameObject* holder = boneRoot_.get();
    if (!holder) {
        Transform* t = transform().Find(boneRootName);
        holder = t ? &t->gameObject() : w.CreateGameObject(boneRootName, &gameObject());
        boneRoot_ = MakeRef(holder);
    }
    const auto& bones = data_->bones();
    for (const BoneData& b : bones) {
        // Relies on the data listing each parent before its children: the parent is looked up
        // among the bones already added, as is its matrix in boneSetup_ below.
        GameObject* parent = b.parent < 0 ? holder : &bones_[size_t(b.parent)]->gameObject();
        Transform* found = parent->transform().Find(b.name);
        GameObject* go = found ? &found->gameObject() : w.CreateGameObject(b.name, parent);
        SkeletonBone* bone = go->GetComponent<SkeletonBone>();
        if (!bone) {
            bone = go->AddComponent<SkeletonBone>();
            // The list of overridden names counts only for a component added here. One that came
            // with a copy or a scene keeps its own mode.
            if (std::find(overriddenBones.begin(), overriddenBones.end(), b.name) != overriddenBones.end())
                bone->mode = SkeletonBone::Mode::Override;
        }
        // A bone written in a scene file is named by its place.
        if (bone->boneName.empty()) bone->boneName = b.name;
        bone->skeleton_ = MakeRef(this);
        bones_.push_back(MakeRef(bone));
        // Overridden bones start at their setup place too.
        Vector3 lp = go->transform().localPosition();
        go->transform().SetLocalPosition({b.position.x, b.position.y, lp.z});
        go->transform().SetLocalRotation(Quaternion::Euler(0, 0, b.rotation));
        go->transform().SetLocalScale({b.scale.x, b.scale.y, 1});
        Transform2D local = Transform2D::TRS(b.position, b.rotation, b.scale);
        // Setup places are in the skeleton's space, without its scale: a root at (0, 2) with an
        // unturned child at (1, 0) puts the child at (1, 2).
        boneSetup_.push_back(b.parent < 0 ? local : boneSetup_[size_t(b.parent)] * local);
    }
    boneNow_ = boneSetup_;
    boneSetupInverse_.clear();
    // Inverted once here, because PoseLook needs the inverse whenever it remakes the pose of a
    // bound shape.
    for (const Transform2D& m : boneSetup_) boneSetupInverse_.push_back(m.Inverse());
    // Fresh entries have `made` false, which forces the next PoseBones to compute every bone.
    boneTurns_.assign(boneSetup_.size(), BoneTurn{});
    boneLocals_.assign(boneSetup_.size(), BoneLocal{});
    bonePoses_.assign(bones.size(), ShapePose{});
    // slots_ keeps the data's order: PoseSlots and SlotIndex use one index for both lists. Each
    // slot's `bone` has to be a valid bone index.
    for (const SlotData& sd : data_->slots()) {
        GameObject& bone = bones_[size_t(sd.bone)]->gameObject();
        Transform* found = bone.transform().Find(sd.name);
        GameObject* go = found ? &found->gameObject() : w.CreateGameObject(sd.name, &bone);
        LookRenderer* r = go->GetComponent<LookRenderer>();
        if (!r) r = go->AddComponent<LookRenderer>();
        slots_.push_back({MakeRef(go), MakeRef(r), sd.attachment, sd.color});
    }
}

// Goes through the bones parents first, so a parent's boneNow_ is already this pass's when a child
// multiplies by it. For each bone the animated value is worked out, flagged parts are read back
// from the object, aims may turn it, and the matrix is remade only if something changed.
void SkeletonAnimation::PoseBones() {
    if (bones_.empty() || !data_) return;
    // The holder's mirror first: aims read the skeleton's space through it.
    if (GameObject* holder = boneRoot_.get()) {
        Vector3 want{skeletonScale.x, skeletonScale.y, 1};
        if (!(holder->transform().localScale() == want)) holder->transform().SetLocalScale(want);
    }
    const auto& data = data_->bones();
    for (size_t i = 0; i < bones_.size() && i < data.size(); ++i) {
        const BoneData& b = data[i];
        const ShapePose& p = i < bonePoses_.size() ? bonePoses_[i] : ShapePose{};
        // Offsets and turns add to the setup pose while scales multiply: a setup turn of 30 with
        // an animated -10 gives 20, and a scale of 2 with an animated 0.5 gives 1.
        Vector2 pos = b.position + p.offset, scale = Vector2::Scale(b.scale, p.scale);
        float rot = b.rotation + p.rotation;
        const Transform2D parent = b.parent < 0 ? Transform2D{} : boneNow_[size_t(b.parent)];
        // If a bone's object was destroyed, the animated values still reach boneNow_, so bones
        // below it and shapes bound to it keep moving.
        if (SkeletonBone* bone = bones_[i].get()) {
            Transform& t = bone->transform();
            bool over = bone->mode == SkeletonBone::Mode::Override;
            Vector3 lp = t.localPosition(), ls = t.localScale();
            if (over && bone->overridePosition) pos = {lp.x, lp.y};
            else if (lp.x != pos.x || lp.y != pos.y) t.SetLocalPosition({pos.x, pos.y, lp.z});
            bool codeTurns = over && bone->overrideRotation;
            if (codeTurns) {
                // Code seldom turns a bone every frame: its angle is read again only when it did.
                BoneTurn& turn = boneTurns_[i];
                const Quaternion q = t.localRotation();
                if (!turn.read || !SameBits(turn.readQ, q)) {
                    turn.read = true;
                    turn.readQ = q;
                    turn.readDegrees = t.localEulerAngles().z;
                }
                rot = turn.readDegrees;
            }
            float aimed = rot;
            // The position must be settled first, since the aim is measured from the bone's pivot.
            AimBone(i, parent, pos, aimed);
            // A bone turned by code keeps its exact rotation unless an aim changed the angle;
            // writing it back through degrees could alter it slightly.
            if (!codeTurns || aimed != rot) {
                rot = aimed;
                // Most bones keep their turn from frame to frame: its quaternion is kept too.
                BoneTurn& turn = boneTurns_[i];
                if (!turn.made || turn.degrees != rot) {
                    turn.degrees = rot;
                    turn.q = Quaternion::Euler(0, 0, rot);
                    turn.made = true;
                }
                if (!(t.localRotation() == turn.q)) t.SetLocalRotation(turn.q);
            }
            if (over && bone->overrideScale) scale = {ls.x, ls.y};
            else if (ls.x != scale.x || ls.y != scale.y) t.SetLocalScale({scale.x, scale.y, ls.z});
        }
        BoneLocal& local = boneLocals_[i];
        // A bone with unchanged local values must still be remade when its parent moved. If an arm
        // turns from 10 to 12 degrees, its hand keeps its local place but gets a new matrix, and
        // is marked moved for the bones below it in turn.
        const bool parentMoved = b.parent >= 0 && boneLocals_[size_t(b.parent)].moved;
        if (local.made && !parentMoved && SameBits(local.position, pos) && SameBits(local.degrees, rot) &&
            SameBits(local.scale, scale)) {
            // Must be cleared even though nothing else is done, or the children would keep seeing
            // a moved parent.
            local.moved = false;
            continue;
        }
        local = {pos, scale, rot, true, true};
        // The skeleton's scale is not in this matrix; it sits on the holder object, and PoseLook
        // multiplies it in separately.
        boneNow_[i] = parent * Transform2D::TRS(pos, rot, scale);
    }
}

// Each aim works from the parent and the position, not from the incoming turn, so when several
// aims name one bone the last with a usable target decides.
void SkeletonAnimation::AimBone(size_t i, const Transform2D& parent, Vector2 pos, float& rot) {
    if (aims_.empty() || !boneRoot_) return;
    const std::string& name = data_->bones()[i].name;
    for (const Ref<BoneAim>& r : aims_) {
        BoneAim* aim = r.get();
        if (!aim || aim->bone != name) continue;
        Vector3 world;
        if (!aim->TargetPoint(world)) continue;
        // Both ends in the skeleton's space (the bone holder's, mirror included).
        Vector3 local = boneRoot_->transform().localToWorldMatrix().Inverse().Point(world);
        Vector2 v = Vector2{local.x, local.y} - parent.Apply(pos);
        // Closer than about 0.00001 units the direction means nothing, so the bone keeps the turn
        // it had.
        if (v.sqrMagnitude() < 1e-10f) {
            aim->angle_.reset();
            continue;
        }
        // A negative limit counts as 0, which holds the bone on the horizontal. With a limit of
        // 45, a target at (1, 2) from the pivot, about 63 degrees up, gives 45.
        float limit = std::max(aim->maxAngle, 0.0f);
        float deg = Mathf::Clamp(std::atan2(v.y, v.x) * Mathf::Rad2Deg, -limit, limit);
        aim->angle_ = deg;
        // That direction in the parent bone's space gives the bone's own turn.
        const float c = std::cos(deg * Mathf::Deg2Rad), s = std::sin(deg * Mathf::Deg2Rad);
        const Transform2D inv = parent.Inverse();
        // Only the linear part of the inverse is used, as this is a direction and not a point.
        // Under a parent turned by 30, an aim of 45 gives the bone a turn of 15; going through the
        // matrix also covers mirrored parents, where subtracting angles would fail.
        const Vector2 d{inv.a * c + inv.c * s, inv.b * c + inv.d * s};
        rot = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    }
}

// A LookRenderer is asked for first on every call, so one added later takes over from a kept UI
// holder. The holder is kept as a Component and cast back; a destroyed one casts to null and is
// searched for again.
PosedLookHolder* SkeletonAnimation::PosedTarget() {
    if (LookRenderer* r = Look()) return r;
    if (auto* h = dynamic_cast<PosedLookHolder*>(posedTarget_.get())) return h;
    // Another holder of a posed look (an image of the UI), found the same way.
    auto* h = GetComponent<PosedLookHolder>();
    for (size_t i = 0; !h && i < transform().childCount(); ++i) {
        GameObject& child = transform().GetChild(i)->gameObject();
        if (&child != boneRoot_.get()) h = child.GetComponentInChildren<PosedLookHolder>(true);
    }
    if (auto* c = dynamic_cast<Component*>(h)) posedTarget_ = MakeRef(c);
    return h;
}

// Writes the pose of each named shape. Shapes bound to a bone get a matrix that carries them along
// with it; the others get the skeleton's scale folded into their own pose.
void SkeletonAnimation::PoseLook() {
    LookRenderer* renderer = Look();
    PosedLookHolder* holder = renderer ? renderer : PosedTarget();
    if (!holder) return;
    // Done before the look is tested, so the override also reaches a renderer that shows nothing
    // yet. Holders that are not LookRenderers get poses but no material.
    if (renderer) ApplyLookMaterial(*renderer);
    else if (auto* r = dynamic_cast<LookRenderer*>(holder)) ApplyLookMaterial(*r);
    PosedLook& posed = holder->posedLook();
    const engine::Look* l = posed.look();
    if (!l) return;
    const Vector2 f = skeletonScale;
    const bool mirrored = f.x * f.y < 0;
    // The shape count is compared too, since links_ is indexed by shape and must match the look's
    // list in length.
    if (linkedLook_ != l || linkedData_ != data_.get() || links_.size() != l->shapes.size()) {
        linkedLook_ = l;
        linkedData_ = data_.get();
        links_.assign(l->shapes.size(), ShapeLink{});
        for (size_t i = 0; i < l->shapes.size(); ++i) {
            const std::string& name = l->shapes[i].name;
            if (name.empty()) continue;
            links_[i].bone = data_ ? data_->BoneOfShape(name) : -1;
            links_[i].shape = l->IndexOf(name);
        }
    }
    for (size_t i = 0; i < l->shapes.size(); ++i) {
        const Shape& shape = l->shapes[i];
        ShapeLink& link = links_[i];
        if (shape.name.empty()) continue;
        PosedLook::ShapePose* out = posed.PoseAt(link.shape);
        if (!out) continue;
        // The animation's entries follow the data's shapes: a kept index whose
        // name no longer matches is looked up again.
        if (link.pose < 0 || size_t(link.pose) >= poses_.size() || poses_[size_t(link.pose)].first != shape.name) {
            link.pose = -1;
            for (size_t j = 0; j < poses_.size() && link.pose < 0; ++j)
                if (poses_[j].first == shape.name) link.pose = int(j);
        }
        ShapePose in = link.pose >= 0 ? poses_[size_t(link.pose)].second : ShapePose{};
        Vector2 o = shape.offset;
        int bone = link.bone;
        if (bone >= 0 && size_t(bone) < boneNow_.size()) {
            const Transform2D& now = boneNow_[size_t(bone)];
            // The pose just read is compared with the one last written, so a change made by other
            // code leads to a full remake.
            if (link.made && SameBits(link.boneNow, now) && SameBits(link.scale, f) && SamePose(link.in, in) &&
                SamePose(link.out, *out)) {
                // color_ is not part of the test above, so a new skeleton colour comes in here
                // without any matrix work. The written pose is kept again, or the next comparison
                // would fail.
                out->tint = in.tint * color_;
                out->visible = in.visible;
                link.out = *out;
                continue;
            }
            // The bone's move from its setup place carries the shape along,
            // about the object's origin; the look then applies the pose about
            // the shape's own place.
            Transform2D carried = Transform2D::Scale(f) * now * boneSetupInverse_[size_t(bone)];
            // The shape is moved to its place, carried with the bone, then made relative to that
            // place again. If a bone at the origin turns by 90 degrees, a shape at (2, 0) lands at
            // (0, 2), so its offset is (-2, 2) and its rotation 90.
            Transform2D m = Transform2D::Translate(-o) * carried * Transform2D::Translate(o) *
                            Transform2D::TRS(in.offset, in.rotation, in.scale);
            DecomposeTRS(m, out->offset, out->rotation, out->scale);
            out->tint = in.tint * color_;
            out->visible = in.visible;
            // The values follow the field order of ShapeLink; the three indices are passed through
            // unchanged.
            link = {link.pose, link.bone, link.shape, true, now, in, f, *out};
            continue;
        } else {
            // The look scales and turns a pose about the shape's own place; the
            // skeleton's scale acts about the object's origin, so fold it in.
            out->offset = Vector2::Scale(f, o + in.offset) - o;
            // A mirror on one axis reverses turns; on both axes the product is positive and the
            // turn stays. With a scale of (-1, 1), a shape at (2, 0) offset by (1, 0) gets the
            // offset (-5, 0), which puts it at x = -3, and a turn of 30 becomes -30.
            out->rotation = mirrored ? -in.rotation : in.rotation;
            out->scale = Vector2::Scale(f, in.scale);
        }
        out->tint = in.tint * color_;
        out->visible = in.visible;
    }
}

// Brings the renderers in line with slots_. Switching off the look's renderer hides the slots as
// well; without a look they show on their own.
void SkeletonAnimation::PoseSlots() {
    if (slots_.empty()) return;
    LookRenderer* main = Look();
    const bool shown = !main || main->enabled();
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        LookRenderer* r = s.renderer.get();
        if (!r) continue;
        if (s.attachment.empty()) {
            r->SetEnabled(false);
            continue;
        }
        // Compared by name first, so an unchanged attachment is not set again every frame.
        if (r->lookName() != s.attachment) r->SetLook(s.attachment);
        r->SetEnabled(shown);
        r->SetColor(color_ * s.color);
        if (main) {
            if (r->sortingLayerName() != main->sortingLayerName()) r->SetSortingLayerName(main->sortingLayerName());
            // Slot orders are relative to the look's: a look at 10 and a slot order of 2 draw the
            // slot at 12.
            r->SetSortingOrder(main->sortingOrder() + data_->slots()[i].order);
        } else {
            r->SetSortingOrder(data_->slots()[i].order);
        }
        ApplyMaterial(*r, SlotMaterial(data_->slots()[i].name));
    }
}

void SkeletonAnimation::ApplyMaterial(LookRenderer& r, const std::string& material) {
    const Material* now = r.sharedMaterial().get();
    // An empty name asks for the default, which is a renderer without a material; otherwise a
    // matching name means there is nothing to do.
    if (material.empty() ? !now : now && now->name() == material) return;
    if (material.empty()) r.SetSharedMaterial(nullptr);
    else if (!r.SetMaterial(material)) r.SetSharedMaterial(nullptr);  // the library logs the missing name once
}

// lookOverridden_ records whether the look's material has been put aside. It is saved once, when
// the first override arrives, so going from one override to another does not save the first as the
// original; clearing the override hands it back as own or shared, as it was.
void SkeletonAnimation::ApplyLookMaterial(LookRenderer& r) {
    if (materialOverride_.empty()) {
        if (!lookOverridden_) return;
        lookOverridden_ = false;
        if (lookMaterialOwn_) r.SetMaterial(std::move(lookMaterial_));
        else r.SetSharedMaterial(std::move(lookMaterial_));
        lookMaterial_.reset();
        return;
    }
    if (!lookOverridden_) {
        lookOverridden_ = true;
        lookMaterial_ = r.sharedMaterial();
        lookMaterialOwn_ = r.hasOwnMaterial();
    }
    ApplyMaterial(r, materialOverride_);
}

int SkeletonAnimation::SlotIndex(std::string_view name, bool log) const {
    int i = data_ ? data_->FindSlot(name) : -1;
    // The size is tested as well, because the data may be held before its slots are built.
    if (i >= 0 && size_t(i) < slots_.size()) return i;
    if (log) Log::Warning("Skeleton '{}' has no slot '{}'", data_ ? data_->name() : dataName, name);
    return -1;
}

// The frame update does not change attachments, so the choice holds until it is changed, reset or
// rebuilt. An empty look name clears the slot without a search in the library.
bool SkeletonAnimation::SetAttachment(std::string_view slot, std::string_view lookName) {
    Initialize();
    int i = SlotIndex(slot, true);
    if (i < 0) return false;
    Slot* s = &slots_[size_t(i)];
    if (lookName.empty()) return ClearAttachment(slot);
    if (!world().Singleton<LookLibrary>().Find(lookName)) {
        Log::Warning("Skeleton '{}': no look '{}' for slot '{}'; the slot is emptied", data_->name(), lookName, slot);
        s->attachment.clear();
        PoseSlots();
        return false;
    }
    s->attachment = std::string(lookName);
    PoseSlots();
    return true;
}

bool SkeletonAnimation::ClearAttachment(std::string_view slot) {
    Initialize();
    int i = SlotIndex(slot, true);
    if (i < 0) return false;
    Slot* s = &slots_[size_t(i)];
    s->attachment.clear();
    PoseSlots();
    return true;
}

// Being const, this does not initialize: before that, every slot reads as empty.
std::string SkeletonAnimation::attachment(std::string_view slot) const {
    int i = SlotIndex(slot, false);
    return i >= 0 ? slots_[size_t(i)].attachment : std::string();
}

// Kept apart from the skeleton's colour, which PoseSlots multiplies in, so either can change
// without losing the other.
bool SkeletonAnimation::SetSlotColor(std::string_view slot, Color c) {
    Initialize();
    int i = SlotIndex(slot, true);
    if (i < 0) return false;
    Slot* s = &slots_[size_t(i)];
    s->color = c;
    PoseSlots();
    return true;
}

GameObject* SkeletonAnimation::FindSlotObject(std::string_view slot) {
    Initialize();
    int i = SlotIndex(slot, false);
    return i >= 0 ? slots_[size_t(i)].object.get() : nullptr;
}

LookRenderer* SkeletonAnimation::FindSlotRenderer(std::string_view slot) {
    Initialize();
    int i = SlotIndex(slot, false);
    return i >= 0 ? slots_[size_t(i)].renderer.get() : nullptr;
}

void SkeletonAnimation::SetColor(Color c) {
    color_ = c;
    PoseLook();
    PoseSlots();
}

void SkeletonAnimation::SetMaterialOverride(std::string material) {
    materialOverride_ = std::move(material);
    PoseLook();
    PoseSlots();
}

// Returns a reference, hence the static empty string for slots the data lacks.
const std::string& SkeletonAnimation::SlotMaterial(std::string_view slot) const {
    static const std::string none;
    if (!materialOverride_.empty()) return materialOverride_;
    int i = data_ ? data_->FindSlot(slot) : -1;
    return i >= 0 ? data_->slots()[size_t(i)].material : none;
}

Transform* SkeletonAnimation::FindBone(std::string_view nameOrPath) {
    Initialize();
    if (!data_ || !boneRoot_) return nullptr;
    // A path walks the objects under the holder and can end at something that is not a bone, for
    // which FindBoneComponent returns null. A plain name is looked up in the data.
    if (nameOrPath.find('/') != std::string_view::npos) return boneRoot_->transform().Find(nameOrPath);
    int i = data_->FindBone(nameOrPath);
    SkeletonBone* b = i >= 0 && size_t(i) < bones_.size() ? bones_[size_t(i)].get() : nullptr;
    return b ? &b->transform() : nullptr;
}

SkeletonBone* SkeletonAnimation::FindBoneComponent(std::string_view nameOrPath) {
    Transform* t = FindBone(nameOrPath);
    return t ? t->gameObject().GetComponent<SkeletonBone>() : nullptr;
}

void SkeletonAnimation::CollectRenderers(std::vector<LookRenderer*>& out) {
    if (LookRenderer* r = Look(); r && r->isActiveAndEnabled()) out.push_back(r);
    for (const Slot& s : slots_)
        if (LookRenderer* r = s.renderer.get(); r && !s.attachment.empty() && r->isActiveAndEnabled()) out.push_back(r);
}

// Points into poses_, so do not keep it past the next pose. The tint has the skin in it but not
// the skeleton's colour.
const ShapePose* SkeletonAnimation::FindPose(std::string_view shape) const {
    for (const auto& [name, pose] : poses_)
        if (name == shape) return &pose;
    return nullptr;
}

void BoneFollower::LateUpdate() {
    if (!skeleton) {
        skeleton = MakeRef(GetComponentInParent<SkeletonAnimation>());
        // Tells the copy constructor that this skeleton was found, not assigned, so a copy
        // searches its own parents.
        found_ = bool(skeleton);
    }
    SkeletonAnimation* s = skeleton.get();
    Transform* b = s ? s->FindBone(bone) : nullptr;
    if (!b) return;
    const Affine& m = b->localToWorldMatrix();
    // The object keeps its own z.
    transform().SetPosition({m.t.x, m.t.y, transform().position().z});
    if (followRotation) {
        // The bone's x axis as drawn, mirror included.
        Vector3 x = m.Direction({1, 0, 0});
        // Taken from the drawn axis because a mirror is no rotation: a bone at 30 degrees on a
        // skeleton mirrored in x points to 150.
        transform().SetRotation(Quaternion::Euler(0, 0, std::atan2(x.y, x.x) * Mathf::Rad2Deg));
    }
}

SkeletonAnimation* BoneAim::Skeleton() {
    if (!skeleton) {
        skeleton = MakeRef(GetComponentInParent<SkeletonAnimation>());
        found_ = bool(skeleton);
    }
    return skeleton.get();
}

void BoneAim::OnEnable() {
    SkeletonAnimation* s = Skeleton();
    if (!s) {
        Log::Warning("BoneAim on '{}' finds no skeleton; it aims nothing", gameObject().name());
        return;
    }
    s->aims_.push_back(MakeRef(this));
    // Remembered apart from the public `skeleton`, which may change while the aim is on; OnDisable
    // must leave the list that was joined.
    registered_ = MakeRef(s);
}

void BoneAim::OnDisable() {
    angle_.reset();
    SkeletonAnimation* s = registered_.get();
    registered_ = {};
    if (!s) return;
    auto& aims = s->aims_;
    // Entries of destroyed aims are dropped in the same pass.
    aims.erase(std::remove_if(aims.begin(), aims.end(), [this](const Ref<BoneAim>& r) { return !r || r.get() == this; }),
               aims.end());
}

bool BoneAim::TargetPoint(Vector3& out) {
    // A destroyed `target` reads as null, and the next source is used.
    if (GameObject* t = target.get()) {
        out = t->transform().position();
        return true;
    }
    if (!targetBone.empty()) {
        SkeletonAnimation* s = registered_.get();
        Transform* b = s ? s->FindBone(targetBone) : nullptr;
        // A named bone that cannot be found gives no target at all; the point is not used in its
        // place.
        if (!b) return false;
        out = b->position();
        return true;
    }
    if (hasPoint_) out = point_;
    return hasPoint_;
}

}  // namespace engine
