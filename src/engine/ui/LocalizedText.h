#pragma once
// Binds the UIText of its object to a term: the text is the term's
// translation, set again whenever the language changes. A missing term shows
// what the localisation layer gives for it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

class LocalizedText : public Component {
public:
    LocalizedText() = default;
    LocalizedText(const LocalizedText& o) : Component(o), term_(o.term_) {}

    const std::string& term() const { return term_; }
    void SetTerm(std::string term);
    // Sets the text from the term now.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string term_;
    ConnectionId connection_ = 0;
};

}  // namespace engine
