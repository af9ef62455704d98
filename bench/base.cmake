skyrun_add_bench(containers LIBS kite)
