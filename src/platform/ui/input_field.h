#pragma once
// A single-line text entry. A tap gives it the focus; typed text reaches it through the event
// system (EventSystem::typeText), filtered by its content type and cut at its character limit.
// Return, or a press anywhere else, ends the edit.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace tb {

class InputField final : public Behaviour<InputField>, public Selectable, public PointerHandler {
 public:
  static constexpr std::string_view kTypeName = "InputField";
  static void reflect(Reflector<InputField>& r);

  // A Password field shows, lists and reports its text as dots; only `text` itself holds it.
  enum class ContentType { Standard, IntegerNumber, Alphanumeric, Password };

  std::string text;
  int characterLimit = 0;  // characters (not bytes); 0 = no limit
  ContentType contentType = ContentType::Standard;
  Ref<Text> textComponent;     // shows the text
  Ref<Component> placeholder;  // shown while the text is empty and the field not focused
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  // The text as it may be shown: dots for a password.
  std::string shownText() const;

  // The event system holds the focus, so a copied field never shares it.
  bool isFocused() const;
  // Replaces the text, filtered and cut like typed text; notifies when it changed.
  void setText(std::string_view value);
  // Typed characters at the end of the text (UTF-8); those the content type refuses are dropped.
  void append(std::string_view typed);
  // Deletes the last character.
  void backspace();

  void onPointerClick(const PointerEvent&) override;
  void lateUpdate() override;

 private:
  bool hasFocus() const override { return isFocused(); }
  bool accepts(std::string_view current, std::string_view character) const;
  void appendFiltered(std::string_view typed);
  void changed(const std::string& before);
};

// Characters (UTF-8 code points) in a text.
std::size_t utf8Length(std::string_view text);

}  // namespace tb
