#pragma once
// Text sources for speech bubbles and message panels: whoever opens a panel
// hands it one, and the panel asks for the text when it shows.

#include <string>

namespace game {

class ITextRead {
public:
    virtual ~ITextRead() = default;
    virtual std::string GetText() const = 0;
};

// A text as it stands (names, numbers, texts already translated).
class TextRead : public ITextRead {
public:
    explicit TextRead(std::string text) : text(std::move(text)) {}
    std::string GetText() const override { return text; }

    std::string text;
};

// One or more terms joined by "#": their translations, one to a line.
class TextReadLocalised : public ITextRead {
public:
    explicit TextReadLocalised(std::string term) : term(std::move(term)) {}
    std::string GetText() const override;

    std::string term;
};

}  // namespace game
