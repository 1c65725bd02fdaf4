/*
 * Supplies the emission form with fixed data: the table of report boxes, the box names its mark
 * and clear buttons touch, and the competências of a year. The functions keep no state beyond one
 * constant table and touch no widget, so the form applies the answers itself. The CheckBox names
 * are the keys that tie the form to the printing order in PacoteMensal.cpp.
 */
#include "accounting/pacote/FormularioPacote.h"

namespace tavrin {

namespace {

// Numbers become names first and the literal names follow, so {19} with {"CheckBox19Of"} gives
// CheckBox19, CheckBox19Of. The second list exists for names that a number alone cannot form.
QStringList caixas(std::initializer_list<int> numeros, std::initializer_list<const char*> outras = {})
{
    QStringList l;
    for (int n : numeros)
        l << QStringLiteral("CheckBox%1").arg(n);
    for (const char* o : outras)
        l << QString::fromLatin1(o);
    return l;
}

} // namespace

const std::vector<CaixaPacote>& caixasPacote()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. Row
    // order is screen order, not printing order: CheckBox9 is second here but eighth in
    // ordemPacote. A renamed box must change in both places, or its tick matches no report.
    static const std::vector<CaixaPacote> t{
        {"CheckBox1", "Anexo I      - Demonstrativo da Receita", 0, {}},
        {"CheckBox9", "Anexo I A   - Demonstrativo Financeiro do Legislativo ", 0, {}},
        {"CheckBox2", "Anexo II     - Demonstrativo da Despesa ", 0, {}},
        {"CheckBox3", "Anexo III    - Demonstrativo da Execução Orçamentária", 0, {}},
        {"CheckBox5", "Anexo III    - Demonstrativo da Execução Orçamentária - Com Filtro", 0, {}},
        {"CheckBox6", "Anexo IV    - Manutenção do Desenvolvimento do Ensino (Empenhada e Paga) ", 0, {}},
        {"CheckBox8", "Anexo IV A - Demonstrativo Financeiro do FUNDEB - Receita e Despesa ", 0, {}},
        {"CheckBox10", "Anexo V     - Demonstrativo de Obras e Serviços de Serviços de Engenharia", 0, {}},
        {"CheckBox11", "Anexo VI    - Demonstrativo de Aquisição de Bens ", 0, {}},
        {"CheckBox12", "Anexo X     - Demonstrativo de Convênios ", 0, {}},
        {"CheckBox13", "Anexo XI    - Demonstrativo de Gastos com a Saúde (Empenhada e Paga) ", 0, {}},
        {"CheckBox15", "Anexo XII   - Relação de Empenhos", 0, {}},
        {"CheckBox16", "Anexo XIII  - Relação de Empenhos a Pagar", 0, {}},
        {"CheckBox17", "Anexo XIV  - Termo de Conferência de Tesouraria ", 0, {}},
        {"CheckBox18", "Anexo XV   - Conciliação de Saldos Bancários ", 0, {}},
        {"CheckBox19", "Anexo        - Decreto Mensal", 0, {}},
        {"CheckBox19Of", "Anexo        - Ofício (Transferência de Recursos Orçamentários) Mensal", 0, {}},
        {"CheckBox23", "Receita Prevista com Arrecadada ", 1, "01"},
        {"CheckBox24", "Atualização Orçamentária - DECRETOS", 1, "02"},
        {"CheckBox25", "Demonstrativo por Função, Subfunção e Programa (P, A) ", 1, "03"},
        {"CheckBox26", "Demonstrativo por Função, Subfunção e Programa (O, V)", 1, "04"},
        {"CheckBox29", "Demonstrativo por Função, Subfunção e Programa (F, S)", 1, "05"},
        {"CheckBox27", "Resumo de Receita e Despesa Extra-Orçamentária ", 1, "06"},
        {"CheckBox7", "Manutenção do Desenvolvimento do Ensino Paga ", 1, "07"},
        {"CheckBox28", "Demonstrativo Financeiro da Saúde - Receita e Despesa ", 1, "08"},
        {"CheckBox30", "Relação de Empenhos por Ordem Alfabética", 1, "09"},
        {"CheckBox31", "Demonstrativo da Execução Orçamentária - Despesa Liquidada ", 1, "10"},
        {"CheckBox32", "Demonstrativo da Despesa Empenhada, Anulada, Liquidada, Paga e Est. de Pagamento", 1, "11"},
        {"CheckBox4", "Atualização Orçamentária OFÍCIOS", 1, "12"},
        {"CheckBox20", "Demonstrativo do Financeiro Patrimonial ", 1, "13"},
        {"CheckBox14", "Conferência de Contratos de Fornecedores Nacionais a Liquidar", 1, "14"},
        {"CheckBox21", "Receitas e Despesas com FUNDEB", 1, "15"},
        {"CheckBox22", "Demonstrativo do Relacionamento das Fontes de Recurso e Respectivas Contas Bancárias", 1, "16"},
        {"CheckBox33",
         "Demonstrativo Controle Destinação dos Recursos Oriundas das Parcelas Dívida/Parcelamento Suspensas", 1, "17"},
        {"CheckBox34", "Demosntrativo com Estimativas de Valores com Pagamento Suspenso das Obrigações Patronais RPPS",
         1, "18"},
    };
    return t;
}

// Any tab other than 0 gets the second tab's list.
QStringList caixasMarcarTodos(int aba)
{
    // Not the filtered Anexo III, the decree, the letter; not numbers 05, 12 to 18.
    return aba == 0 ? caixas({1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18})
                    : caixas({7, 23, 24, 25, 26, 27, 28, 30, 31, 32});
}

// On the first tab this clears more than marking sets: boxes 5, 7, 19, 19Of and 20 are added, so
// those ticked by hand are cleared too. On the second tab both lists are the same.
QStringList caixasDesmarcarTodos(int aba)
{
    return aba == 0
               ? caixas({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19}, {"CheckBox19Of", "CheckBox20"})
               : caixas({7, 23, 24, 25, 26, 27, 28, 30, 31, 32});
}

// Only the year of the argument counts: 052021 and 112021 both give 012021 to 122021.
QStringList competenciasDoExercicio(const Competencia& c)
{
    QStringList l;
    for (int mes = 1; mes <= 12; ++mes)
        l << Competencia(mes, c.ano()).mmaaaa();
    return l;
}

} // namespace tavrin
