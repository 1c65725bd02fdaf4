#include "registries/TQrRelEmiRelacaoFornecedor.h"

#include "db/Query.h"
#include "registries/CadastroFornecedor.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlRelacao =
    QStringLiteral(R"(select CODIGO, CPFCNPJ, TIPOCREDOR, NOME, RUA, NUMERO, CIDADE, UF from tbfornec order by NOME)");

} // namespace

std::shared_ptr<const RowSource> consultaRelacaoFornecedores(db::Database& banco)
{
    auto q = std::make_unique<db::Query>(banco);
    q->setSql(kSqlRelacao);
    q->open();
    return std::make_shared<QueryRowSource>(std::move(q));
}

QString enderecoRelacaoFornecedor(const QString& rua, const QString& numero, const QString& cidade, const QString& uf)
{
    return rua.trimmed() + QStringLiteral(", ") + numero.trimmed() + QStringLiteral(" / ") + cidade.trimmed() +
           QStringLiteral(" - ") + uf.trimmed();
}

TQrRelEmiRelacaoFornecedor::TQrRelEmiRelacaoFornecedor() : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrRelEmiRelacaoFornecedor");
    frame.dados.tituloRelatorio = QStringLiteral("Relação dos Fornecedores");
    const double w = page.contentWidth();
    columnHeader.height = 6;
    columnHeader.text(Col::documento, 1, 38, 4, QStringLiteral("CPF/CNPJ"), sans(8, true));
    columnHeader.text(Col::nome, 1, 73, 4, QStringLiteral("Nome"), sans(8, true));
    columnHeader.text(Col::endereco, 1, w - Col::endereco, 4, QStringLiteral("Endereço"), sans(8, true));
    detail.height = 5;
    detail.expression(
        Col::documento, 0.5, 38, 4,
        [this] {
            return documentoFormatado(row().text(QStringLiteral("CPFCNPJ")).trimmed(),
                                      row().text(QStringLiteral("TIPOCREDOR")).trimmed() == QLatin1String("1")
                                          ? QStringLiteral("1")
                                          : QStringLiteral("2"));
        },
        sans(8));
    detail.field(Col::nome, 0.5, 73, 4, QStringLiteral("NOME"), {}, sans(8));
    detail.expression(
        Col::endereco, 0.5, w - Col::endereco, 4,
        [this] {
            return enderecoRelacaoFornecedor(row().text(QStringLiteral("RUA")), row().text(QStringLiteral("NUMERO")),
                                             row().text(QStringLiteral("CIDADE")), row().text(QStringLiteral("UF")));
        },
        sans(8));
}

} // namespace tavrin
