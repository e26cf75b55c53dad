# JUCE's module code compiled once into a static library that every target of a tree links.
# lumbrix_add_juce_library (<name> MODULES <module>... [DEFINITIONS <definition>...])

function (lumbrix_add_juce_library name)
    cmake_parse_arguments (PARSE_ARGV 1 arg "" "" "MODULES;DEFINITIONS")
    list (TRANSFORM arg_MODULES PREPEND juce::)

    add_library (${name} STATIC)

    target_link_libraries (${name}
        PRIVATE
            ${arg_MODULES}
        PUBLIC
            juce::juce_recommended_config_flags
            PkgConfig::SYS_CODECS)

    target_compile_definitions (${name}
        PUBLIC
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=0
            JUCE_JACK=1
            JUCE_ALSA=1
            JUCE_USE_FLAC=1
            JUCE_USE_OGGVORBIS=1
            JUCE_USE_MP3AUDIOFORMAT=1
            JUCE_USE_LAME_AUDIO_FORMAT=0
            JUCE_MODAL_LOOPS_PERMITTED=0
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_REPORT_APP_USAGE=0
            JUCE_STRICT_REFCOUNTEDPOINTER=1
            JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
            JUCE_APPLICATION_NAME_STRING="LUMBRIX"
            JUCE_APPLICATION_VERSION_STRING="${PROJECT_VERSION}"
            ${arg_DEFINITIONS}
        INTERFACE
            $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)

    # SYSTEM: warnings in JUCE's headers are not ours to fix.
    target_include_directories (${name} SYSTEM
        INTERFACE
            $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)

    set_target_properties (${name} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()
