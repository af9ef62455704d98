# Counts allocations with the tests' counter, so it is built only alongside the tests.
if(TARGET skyrun_alloc_counter)
  skyrun_add_bench(audio LIBS kite_audio skyrun_alloc_counter)
  target_compile_definitions(bench_audio PRIVATE SKYRUN_DEFAULT_RESOURCES="${SKYRUN_BUNDLE_DIR}")
  if(TARGET skyrun_resources)
    add_dependencies(bench_audio skyrun_resources)
  endif()
endif()
