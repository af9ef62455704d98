skyrun_add_bench(scheduler LIBS kite)
skyrun_add_bench(actions LIBS kite)
skyrun_add_bench(visit LIBS kite)
