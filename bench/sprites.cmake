skyrun_add_bench(sprite_stress LIBS kite)
