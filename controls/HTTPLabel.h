#pragma once

#include <QLabel>
#include <QPointer>

#include <functional>

// A label that works as a hyperlink: a click opens its Url through the desktop shell. While the
// pointer is over it, it shows one of two highlights, chosen by whether its form's window is the
// active one, and it can play the "CCSelect" sound. Six events report the pointer entering and
// leaving. Its properties are Qt properties under the names the form files use.
class THTTPLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int Cursor READ Cursor WRITE setCursorNumber)
    Q_PROPERTY(QString Url READ Url WRITE setUrl)
    Q_PROPERTY(quint32 BGColorNormal READ BGColorNormal WRITE setBGColorNormal)
    Q_PROPERTY(quint32 BGColorHighlight READ BGColorHighlight WRITE setBGColorHighlight)
    Q_PROPERTY(quint32 FontColorNormal READ FontColorNormal WRITE setFontColorNormal)
    Q_PROPERTY(quint32 FontColHighlightFocused READ FontColHighlightFocused WRITE
                   setFontColHighlightFocused)
    Q_PROPERTY(quint32 FontColHighlightNoneFocused READ FontColHighlightNoneFocused WRITE
                   setFontColHighlightNoneFocused)
    Q_PROPERTY(quint8 FontStyleNormal READ FontStyleNormal WRITE setFontStyleNormal)
    Q_PROPERTY(quint8 FontStyleHighlightFocused READ FontStyleHighlightFocused WRITE
                   setFontStyleHighlightFocused)
    Q_PROPERTY(quint8 FontStyleHighlightNoneFocused READ FontStyleHighlightNoneFocused WRITE
                   setFontStyleHighlightNoneFocused)
    Q_PROPERTY(bool ShowUrlAsHint READ ShowUrlAsHint WRITE setShowUrlAsHint)
    Q_PROPERTY(bool PlaySoundOnFocus READ PlaySoundOnFocus WRITE setPlaySoundOnFocus)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE setShowHint)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)

public:
    // An event handler; it receives the label as sender.
    using TOnFocus = std::function<void(QObject* sender)>;

    // The owner is the form or a control on it; the form's window is looked up here, once.
    explicit THTTPLabel(QWidget* owner = nullptr);

    TOnFocus OnGetFocus;
    TOnFocus OnLooseFocus;
    TOnFocus OnGetFocusWindowActive;
    TOnFocus OnLooseFocusWindowActive;
    TOnFocus OnGetFocusWindowInActive;
    TOnFocus OnLooseFocusWindowInActive;
    TOnFocus OnClick;

    int Cursor() const { return m_cursor; }
    QString Url() const { return m_url; }
    quint32 BGColorNormal() const { return m_bgColorNormal; }
    quint32 BGColorHighlight() const { return m_bgColorHighlight; }
    quint32 FontColorNormal() const { return m_fontColorNormal; }
    quint32 FontColHighlightFocused() const { return m_fontColHighlightFocused; }
    quint32 FontColHighlightNoneFocused() const { return m_fontColHighlightNoneFocused; }
    quint8 FontStyleNormal() const { return m_fontStyleNormal; }
    quint8 FontStyleHighlightFocused() const { return m_fontStyleHighlightFocused; }
    quint8 FontStyleHighlightNoneFocused() const { return m_fontStyleHighlightNoneFocused; }
    bool ShowUrlAsHint() const { return m_showUrlAsHint; }
    bool PlaySoundOnFocus() const { return m_playSoundOnFocus; }
    bool ShowHint() const { return m_showHint; }
    bool Transparent() const { return m_transparent; }

    void setCursorNumber(int number);
    void setUrl(const QString& url);
    void setBGColorNormal(quint32 color);
    void setBGColorHighlight(quint32 color);
    void setFontColorNormal(quint32 color);
    void setFontColHighlightFocused(quint32 color);
    void setFontColHighlightNoneFocused(quint32 color);
    void setFontStyleNormal(quint8 styles);
    void setFontStyleHighlightFocused(quint8 styles);
    void setFontStyleHighlightNoneFocused(quint8 styles);
    void setShowUrlAsHint(bool show);
    void setPlaySoundOnFocus(bool play) { m_playSoundOnFocus = play; }
    void setShowHint(bool show) { m_showHint = show; }
    void setTransparent(bool transparent);

    // Applies the look of the present state: normal, or while hovered the active or the inactive
    // highlight.
    void UpdateLook();

    bool MouseOver() const { return m_mouseOver; }
    QWidget* FormWindow() const { return m_formWindow; }
    // The look as it stands: font colour and background as colour values, the font's style set.
    quint32 fontColor() const { return m_fontColor; }
    quint32 background() const { return m_background; }
    quint8 fontStyle() const;

protected:
    // Opens Url, then fires OnClick.
    virtual void Click();

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pointerEntered();
    void pointerLeft();
    void fontChanged();
    bool formWindowActive() const;
    void fire(const TOnFocus& handler);
    void playSound();

    // The look's three parts; the font colour and style count as font changes.
    void setFontColor(quint32 color);
    void setFontStyle(quint8 styles);
    void setBackground(quint32 color);
    void applyFontColor();

    template <typename Value>
    void setLookProperty(Value& stored, Value value);

    QPointer<QWidget> m_formWindow;
    int m_cursor = 0;
    QString m_url;
    quint32 m_bgColorNormal = 0;
    quint32 m_bgColorHighlight = 0;
    quint32 m_fontColorNormal = 0;
    quint32 m_fontColHighlightFocused = 0;
    quint32 m_fontColHighlightNoneFocused = 0;
    quint8 m_fontStyleNormal = 0;
    quint8 m_fontStyleHighlightFocused = 0;
    quint8 m_fontStyleHighlightNoneFocused = 0;
    bool m_showUrlAsHint = true;
    bool m_playSoundOnFocus = true;
    bool m_showHint = true;
    bool m_transparent = false;

    bool m_mouseOver = false;
    bool m_pressed = false;
    quint32 m_fontColor = 0;
    quint32 m_background = 0;
    int m_lookNesting = 0;
};
