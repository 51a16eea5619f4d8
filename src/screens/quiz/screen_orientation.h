#pragma once

// The window orientation requests of the quiz overview. They mean something only on
// a device that rotates; the desktop form does nothing.
class ScreenOrientation
{
public:
    virtual ~ScreenOrientation() = default;

    // Landscape left and right only, while the quiz overview is shown.
    virtual void preferLandscape() = 0;
    // All four orientations and the edge-to-edge system interface again.
    virtual void restoreAll() = 0;

    // The platform's form (the desktop one here). Tests install their own.
    [[nodiscard]] static ScreenOrientation &instance();
    static void setForTesting(ScreenOrientation *orientation);
};

// Windows on a desktop do not rotate.
class DesktopScreenOrientation : public ScreenOrientation
{
public:
    void preferLandscape() override {}
    void restoreAll() override {}
};
