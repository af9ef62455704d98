skyrun_add_bench(matrix LIBS kite)
