#pragma once
#include <memory>
#include <string>

namespace Engine {

// Text entry the device offers (SDL text input on desktop). The input layer feeds typed text
// into the open keyboard; Enter confirms, Escape cancels.
class Keyboard {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };
    struct Settings {
        std::string text;
        int keyboardType = 0;
        bool autocorrection = true, multiline = false, secure = false, alert = false;
        std::string placeholder;
        int characterLimit = 0; // 0: no limit
    };

    // Opens a keyboard (closing any open one); null where the device has no text entry.
    static std::shared_ptr<Keyboard> Open(const Settings& settings);
    static std::shared_ptr<Keyboard> Current();
    static void SetSupported(bool supported);

    bool Active() const { return status_ == Status::Visible; }
    Status GetStatus() const { return status_; }
    const std::string& Text() const { return text_; }
    const Settings& GetSettings() const { return settings_; }

    void Type(const std::string& utf8);
    void Backspace();
    void Submit();
    void Cancel();
    void LoseFocus();

    explicit Keyboard(Settings settings);

private:
    void Close(Status status);
    Settings settings_;
    std::string text_;
    Status status_ = Status::Visible;
};

} // namespace Engine
