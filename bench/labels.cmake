skyrun_add_bench(labels LIBS kite)
# The bitmap font comes from the generated bundle.
target_compile_definitions(bench_labels PRIVATE SKYRUN_BENCH_BUNDLE="${SKYRUN_BUNDLE_DIR}")
if(TARGET skyrun_resources)
  add_dependencies(bench_labels skyrun_resources)
endif()
