pragma Singleton
import QtQuick

// The sizes every screen draws with: spacing steps, corner radii and text sizes. A screen
// takes its gaps, paddings, radii and font sizes from here rather than writing numbers.
QtObject {
    // Spacing: steps on a 2 px grid, from a hairline gap to a section's padding.
    readonly property int spaceXxs: 2
    readonly property int spaceXs: 4
    readonly property int spaceS: 6
    readonly property int spaceM: 8
    readonly property int spaceMl: 10
    readonly property int spaceL: 12
    readonly property int spaceLx: 14
    readonly property int spaceXl: 16
    readonly property int spaceXxl: 20
    readonly property int spaceHuge: 24

    // Corner radii, from a badge's to a sheet's.
    readonly property int radiusXs: 4
    readonly property int radiusS: 6
    readonly property int radiusM: 8
    readonly property int radiusMl: 10
    readonly property int radiusL: 12
    readonly property int radiusLx: 14
    readonly property int radiusXl: 16
    readonly property int radiusXxl: 20
    readonly property int radiusSheet: 24

    // Text sizes in pixels, from the smallest caption to a page's headline.
    readonly property int fontXxs: 10
    readonly property int fontXs: 11
    readonly property int fontS: 12
    readonly property int fontSm: 13
    readonly property int fontM: 14
    readonly property int fontMl: 15
    readonly property int fontL: 16
    readonly property int fontLx: 17
    readonly property int fontXl: 18
    readonly property int fontXlx: 19
    readonly property int fontXxl: 20
    readonly property int fontTitle: 22
    readonly property int fontHeadline: 24
    readonly property int fontDisplay: 28

    // A colour at an opacity from 0 to 1, for the pale fills and borders drawn from a tone.
    function tint(tone: color, alpha: real): color {
        return Qt.rgba(tone.r, tone.g, tone.b, alpha)
    }
}
