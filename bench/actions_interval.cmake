skyrun_add_bench(actions_interval LIBS kite)
