#include "execution/TQr_Emi_Rel_ImpostosRecolhidos.h"

#include "db/Query.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// Every revenue row of the creditor, without date limit.
const QString kSqlImpostos = QStringLiteral(R"(
select c.DATAMOV, c.CHAVE, c.CODRECEITA, c.NEMP, c.PARCELA, c.VALOR, f.NOME
  from TBCAIXA c join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
 where c.RD = 1 and c.FORNECEDOR = :fornecedor %1
 order by f.NOME, c.CHAVE, c.DATAMOV)");
const QString kCondicaoGrupo =
    QStringLiteral(" and c.CODCONTA in (select CODIGO from TBPCONTAS where TIPOCONTA = '1' and GRUPO_CONTA = :grupo)");

struct Col {
    static constexpr double data = 0, chave = 24, receita = 50, empenho = 90, parcela = 115, valor = 140, fim = 190;
};

} // namespace

std::shared_ptr<RowSource> consultaImpostosRecolhidos(db::Database& banco, const QString& fornecedor, bool todosGrupos,
                                                      int grupoTrabalho)
{
    auto q = std::make_unique<db::Query>(banco);
    q->setSql(kSqlImpostos.arg(todosGrupos ? QString() : kCondicaoGrupo));
    q->bind(QStringLiteral("fornecedor"), fornecedor);
    if (!todosGrupos)
        q->bind(QStringLiteral("grupo"), grupoTrabalho);
    q->open();
    return std::make_shared<QueryRowSource>(std::move(q));
}

TQr_Emi_Rel_ImpostosRecolhidos::TQr_Emi_Rel_ImpostosRecolhidos(const QString& favorecido)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_Rel_ImpostosRecolhidos");
    frame.dados.tituloRelatorio = QStringLiteral("IMPOSTOS RECOLHIDOS");
    frame.dados.subtituloRelatorio = favorecido;
    const Font cab = sans(7, true);
    const Font f = sans(7);
    columnHeader.height = 6;
    columnHeader.text(Col::data, 0.5, 22, 4, QStringLiteral("Data"), cab);
    columnHeader.text(Col::chave, 0.5, 24, 4, QStringLiteral("Controle"), cab);
    columnHeader.text(Col::receita, 0.5, 38, 4, QStringLiteral("Receita"), cab);
    columnHeader.text(Col::empenho, 0.5, 24, 4, QStringLiteral("Nº Empenho"), cab);
    columnHeader.text(Col::parcela, 0.5, 20, 4, QStringLiteral("Parcela"), cab);
    columnHeader.text(Col::valor, 0.5, Col::fim - Col::valor, 4, QStringLiteral("Valor  -  R$"), cab, Qt::AlignRight);
    columnHeader.line(0, 5.5, Col::fim, 5.5);
    detail.height = 4.5;
    detail.field(Col::data, 0, 22, 4, QStringLiteral("DATAMOV"), QStringLiteral("dd/MM/yyyy"), f);
    detail.field(Col::chave, 0, 24, 4, QStringLiteral("CHAVE"), {}, f);
    detail.field(Col::receita, 0, 38, 4, QStringLiteral("CODRECEITA"), {}, f);
    detail.field(Col::empenho, 0, 24, 4, QStringLiteral("NEMP"), {}, f);
    detail.field(Col::parcela, 0, 20, 4, QStringLiteral("PARCELA"), {}, f);
    detail.field(Col::valor, 0, Col::fim - Col::valor, 4, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), f,
                 Qt::AlignRight);
    detail.beforePrint = [this](Band&) { soma_ += row().currency(QStringLiteral("VALOR")); };
    summary.height = 7;
    summary.line(0, 0.5, Col::fim, 0.5);
    summary.text(Col::parcela - 20, 1.5, 40, 4, QStringLiteral("Total R$"), cab);
    total = &summary.text(Col::valor, 1.5, Col::fim - Col::valor, 4, {}, cab, Qt::AlignRight);
    summary.beforePrint = [this](Band&) { total->text = soma_.format(); };
}

void TQr_Emi_Rel_ImpostosRecolhidos::reportStart()
{
    soma_ = Currency();
}

} // namespace tavrin
