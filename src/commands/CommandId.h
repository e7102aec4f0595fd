#pragma once

// Every command of the main window, one name each: its row of the command table (Commands.h), and
// what the application binds a handler by where the row has none.
enum class CommandId {
    None, // no command: a separator line in a menu, or a key that runs nothing

    // Options menu
    NewScan,
    Recalibrate,
    Reload,
    NextChanged,
    RepeatedSurnames,
    ShowStats,
    BoxColour1,
    BoxColour2,
    BoxColour3,
    BoxColour4,
    BoxColour5,
    BoxColour6,
    Exit,

    // Image Options menu
    ZoomIn,
    ZoomOut,
    Magnifier,
    Negative,
    Mirror,
    AntiAlias,
    Smoothing,
    AdjustImage,
    AutoLevels,
    BrightnessDown,
    BrightnessUp,
    ContrastDown,
    ContrastUp,
    GammaDown,
    GammaUp,
    ResetAdjust,

    // Help menu
    CommandsHelp,
    ImageProperties,
    About,

    // Footer buttons
    AdjCol0,
    AdjCol1,
    AdjCol2,
    AdjCol3,
    RotateLeft,
    RotateRight,
    TopCol1,
    TopCol2,
    TopCol3,
    TopCol4,
    TopCol5,
    TopCol6,
    PrevRec,
    NextRec,

    // Keys alone
    FlagEntry,
    LargerFont,
    SmallerFont,
    NextEntry,
    PreviousEntry,
    FirstColumn,
    LastColumn,
    PreviousColumn,
    NextColumn,
    NextBoxColour,
    ToggleDiagnostics,
};
