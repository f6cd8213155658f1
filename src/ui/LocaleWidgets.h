#pragma once
// Small components that adapt an element to the language and the platform:
// font sizes and materials for scripts that need them, texts translated
// from their own content, image hit areas and platform art.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class UIText;
class World;
}  // namespace engine

namespace game {

// The current language's name contains `part` ("Chinese", "Japanese").
bool LanguageIs(engine::World& world, const char* part);

// A fixed font size for Chinese and Japanese, best fit for the rest.
class ChineseFit : public engine::Component {
public:
    engine::Ref<engine::UIText> targetText;
    int size = 0;
    int originalSize = 0;

    void Awake() override;
    // Bound by layouts (a language change); the game itself never calls it.
    void ChangeSize();
};

// Its particles use `cnMaterial` in Chinese.
class ChineseMaterial : public engine::Component {
public:
    std::string cnMaterial;

    void Awake() override;
};

// Hidden in Chinese on phones; there are no phones here, so it only marks
// the element.
class CNReviewHide : public engine::Component {
public:
    void Awake() override {}
};

// Reads its text as a term and keeps it translated.
class AutoTranslate : public engine::Component {
public:
    void Start() override;
};

// Pointer hits pass through its image where the alpha is below the threshold.
class SetImageAlphaHit : public engine::Component {
public:
    float alphaThreshold = 0.1f;

    void Awake() override;
};

// Console art or desktop art: this is a desktop, so `steam` shows.
class PlatformUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> ps;
    engine::Ref<engine::GameObject> steam;

    void Start() override;
};

}  // namespace game
