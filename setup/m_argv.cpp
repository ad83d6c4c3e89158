// m_argv
