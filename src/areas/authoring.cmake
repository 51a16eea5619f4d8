# Question authoring.
list(APPEND ovik_sources
    view_model/authoring/new_quiz_set_questions_view_model.h
)
