/*
 * Apply maps a TAppBarWindowStyle to Qt window flags and sets them on the widget and its native
 * window. It tells the shell the window kind and resets the size hints, unmapping and remapping
 * the window around all this when the window is visible and the shell says its kind needs it.
 * AdmitSize and UpdateSizeHints bracket a resize: the first loosens the limits to let a size in,
 * the second sets them from FrameSizeHints for the current size and settings.
 */
#include "appbar/AppBarWindowStyle.h"

#include "appbar/AppBarGeometry.h"

#include <QWidget>
#include <QWindow>

namespace {

Qt::WindowFlags WindowFlagsOf(TAppBarWindowStyle style)
{
    // Only FloatingFramed gets caption, system menu and close button; Docked and FloatingFrameless
    // both come out frameless.
    if (style == TAppBarWindowStyle::FloatingFramed)
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
               | Qt::WindowCloseButtonHint;
    return Qt::Window | Qt::FramelessWindowHint;
}

} // namespace

void TAppBarStyler::Apply(TAppBarWindowStyle style, WId window, const TAppBarSettings &settings,
                          const std::function<void()> &putBack)
{
    if (style == m_style)
        return;
    m_style = style;
    const Qt::WindowFlags flags = WindowFlagsOf(style);
    // A hidden window is not remapped here; this step is taken only when it is visible and the
    // shell asks for it.
    const bool remap = m_window.isVisible() && m_shell.WindowKindNeedsRemap();
    // Set before hide() and cleared only after putBack, so every window-system event caused by
    // hiding, showing and putting back falls inside Restyling().
    m_restyling = true;
    if (remap)
        m_window.hide();
    // Not setWindowFlags(): that would hide the window even where no remapping is needed.
    m_window.overrideWindowFlags(flags);
    if (QWindow *handle = m_window.windowHandle())
        handle->setFlags(flags);
    m_shell.SetWindowKind(window, style == TAppBarWindowStyle::Docked ? TAppBarWindowKind::Dock
                                                                       : TAppBarWindowKind::Floating);
    // The hints depend on m_style, so they are set only after the style has changed.
    UpdateSizeHints(settings);
    if (remap) {
        m_window.show();
        putBack();
    }
    m_restyling = false;
}

void TAppBarStyler::AdmitSize(QSize size)
{
    // boundedTo and expandedTo only loosen the limits: with a minimum of 100x20 and a size of
    // 80x30 the minimum becomes 80x20, and a size already inside the limits changes nothing.
    m_window.setMinimumSize(m_window.minimumSize().boundedTo(size));
    m_window.setMaximumSize(m_window.maximumSize().expandedTo(size));
    if (m_style != TAppBarWindowStyle::FloatingFramed)
        m_window.setBaseSize(size);
}

void TAppBarStyler::UpdateSizeHints(const TAppBarSettings &settings)
{
    const TAppBarSizeHints hints = FrameSizeHints(m_style, settings, m_window.size());
    m_window.setMinimumSize(hints.Minimum);
    m_window.setMaximumSize(hints.Maximum);
    m_window.setSizeIncrement(hints.Increment);
    m_window.setBaseSize(hints.Base);
}
