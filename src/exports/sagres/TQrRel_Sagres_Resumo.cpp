#include "exports/sagres/TQrRel_Sagres_Resumo.h"

#include "exports/sagres/QuadroValoresSagres.h"

namespace tavrin {

using namespace report;

namespace {

struct LinhaResumoSagres {
    const char* legenda;
    ContadorSagres ContadoresSagres::*contador;
    bool comValor; // the other kinds print a fixed "0,00"
};

const LinhaResumoSagres kLinhasResumo[] = {
    {"Elenco de Conta Contábil", &ContadoresSagres::Elenco, false},
    {"Cadastro de Contas", &ContadoresSagres::Contas, false},
    {"Relacionamento Conta Corrente com Fonte", &ContadoresSagres::RelCCFonte, false},
    {"Relacionamento de Receita Orçamentária", &ContadoresSagres::RelRecOrc, false},
    {"Relacionamento de Receita Extra", &ContadoresSagres::RelRecExt, false},
    {"Relacionamento de Despesa Extra", &ContadoresSagres::RelDespExt, false},
    {"Unidade Orçamentária", &ContadoresSagres::UnidadeOrc, false},
    {"Programas", &ContadoresSagres::Programas, false},
    {"Ação", &ContadoresSagres::Acao, false},
    {"Atualização Orçamentária", &ContadoresSagres::AtuOrc, false},
    {"Cadastro de Obras", &ContadoresSagres::CadObras, false},
    {"Início de Obras", &ContadoresSagres::IniObras, false},
    {"Conclusão de Obras", &ContadoresSagres::ConObras, false},
    {"Situação de Obras", &ContadoresSagres::SitObras, false},
    {"Fornecedores", &ContadoresSagres::Fornec, false},
    {"Empenhos", &ContadoresSagres::Empenhos, true},
    {"Estorno", &ContadoresSagres::Estorno, true},
    {"Liquidação", &ContadoresSagres::Liquidacao, true},
    {"Pagamentos", &ContadoresSagres::Pagamentos, true},
    {"Estorno de Pagamento", &ContadoresSagres::EstPag, true},
    {"Retenção", &ContadoresSagres::Retencao, true},
    {"Cancelamento de Restos a Pagar", &ContadoresSagres::CanRestos, true},
    {"Pagamentos de Restos a Pagar", &ContadoresSagres::PagRestos, true},
    {"Estorno de Pagamento de Restos", &ContadoresSagres::EstPagRestos, true},
    {"Retenção de Restos", &ContadoresSagres::RetRestos, true},
    {"Saldo Inicial", &ContadoresSagres::SaldoInicial, false},
    {"Saldo Mensal", &ContadoresSagres::SaldoMensal, true},
    {"Conciliação Bancária", &ContadoresSagres::ConcBancaria, true},
    {"Diário Financeiro", &ContadoresSagres::DiarioFinanceiro, false},
    {"Lançamento Contábil", &ContadoresSagres::LancContabil, false},
    {"Receita Orçamentária", &ContadoresSagres::RecOrcamentaria, true},
    {"Receita Extra", &ContadoresSagres::RecExtra, true},
    {"Despesa Extra", &ContadoresSagres::DespExtra, true},
};

struct ColResumoSagres {
    static constexpr double arquivo = 0, quantidade = 95, valor = 140, fim = 190;
};

} // namespace

TQrRel_Sagres_Resumo::TQrRel_Sagres_Resumo(const ContadoresSagres& contadores) : FramedReport(HeaderVariant::TitleOnly)
{
    iniciarImpressaoSagres(*this, kTituloSagresResumo);

    Band& b = summary;
    b.name = QStringLiteral("SummaryBand1");
    double y = 2;
    b.frame(ColResumoSagres::arquivo, y, ColResumoSagres::fim, 6);
    b.text(ColResumoSagres::arquivo + 1, y + 1, ColResumoSagres::quantidade - 2, 4, QStringLiteral("Arquivo de Dados"),
           sans(9, true));
    b.text(ColResumoSagres::quantidade, y + 1, ColResumoSagres::valor - ColResumoSagres::quantidade - 1, 4,
           QStringLiteral("Quantidade de Registros"), sans(9, true), Qt::AlignRight);
    b.text(ColResumoSagres::valor, y + 1, ColResumoSagres::fim - ColResumoSagres::valor - 1, 4,
           QStringLiteral("Valor Total - R$"), sans(9, true), Qt::AlignRight);
    y += 7;
    for (const LinhaResumoSagres& l : kLinhasResumo) {
        const ContadorSagres& k = contadores.*l.contador;
        b.text(ColResumoSagres::arquivo + 1, y, ColResumoSagres::quantidade - 2, 4.5, QString::fromUtf8(l.legenda),
               sans(9));
        b.text(ColResumoSagres::quantidade, y, ColResumoSagres::valor - ColResumoSagres::quantidade - 1, 4.5,
               QString::number(k.qtd), sans(9), Qt::AlignRight);
        b.text(ColResumoSagres::valor, y, ColResumoSagres::fim - ColResumoSagres::valor - 1, 4.5,
               l.comValor ? k.vl.format(kMascaraMoeda) : QStringLiteral("0,00"), sans(9), Qt::AlignRight);
        y += 4.5;
    }
    b.line(ColResumoSagres::arquivo, y + 0.5, ColResumoSagres::fim, y + 0.5);
    b.height = y + 2;
}

} // namespace tavrin
