# The fuzz targets: fuzz/fuzz_<name>.cpp with its seed corpus in fuzz/corpus/<name>/, and the
# core parts each links. Used by fuzz/ (libFuzzer programs) and tests/fuzz/ (corpus replay).
set(CFR_FUZZ_TARGETS language settings pargen rules rulecsv payload image ip version)
set(CFR_FUZZ_LIBS_language cfr_core_text)
set(CFR_FUZZ_LIBS_settings cfr_core_app)
set(CFR_FUZZ_LIBS_pargen cfr_core_params)
set(CFR_FUZZ_LIBS_rules cfr_core_rules)
set(CFR_FUZZ_LIBS_rulecsv cfr_core_rules)
set(CFR_FUZZ_LIBS_payload cfr_core_rules)
set(CFR_FUZZ_LIBS_image cfr_core_image)
set(CFR_FUZZ_LIBS_ip cfr_core_update)
set(CFR_FUZZ_LIBS_version cfr_core_options)
