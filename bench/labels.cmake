skyrun_add_bench(labels LIBS kite)
