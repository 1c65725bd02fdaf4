#include "registries/TQr_Relatorio_Recibo.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Meses.h"

#include <QDate>

namespace tavrin {

using namespace report;

namespace {} // namespace

QString dataPorExtensoRecibo(const QString& data)
{
    const QDate d = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return QStringLiteral("_______de_______________________de__________");
    return QStringLiteral("%1 de %2 de %3").arg(d.day()).arg(nomeDoMes(d.month())).arg(d.year());
}

TQr_Relatorio_Recibo::TQr_Relatorio_Recibo(DadosRecibo dados) : dados_(std::move(dados))
{
    documentName = QStringLiteral("TQr_Relatorio_Recibo");
    page = PageSetup::a4Portrait();
    title.name = QStringLiteral("TitleBand1");
    double y = 0;
    title.text(0, y, page.contentWidth(), 10, QStringLiteral("R    E    C    I    B    O"), sans(18, true),
               Qt::AlignHCenter);
    y += 16;
    montarValores(y);
    montarTexto(y);
    montarAssinatura(y);
    title.height = y;
}

void TQr_Relatorio_Recibo::montarValores(double& y)
{
    const double x = page.contentWidth() - 80;
    struct Linha {
        QString legenda;
        Currency valor;
    };
    const DadosRecibo& d = dados_;
    const Linha linhas[] = {
        {QStringLiteral("VL Bruto"), d.valor},
        {QStringLiteral("ISS"), d.deducoes[0]},
        {QStringLiteral("IRRF"), d.deducoes[1]},
        {QStringLiteral("INSS"), d.deducoes[2]},
        {QStringLiteral("Prev. Própria"), d.deducoes[3]},
        {QStringLiteral("Outras Taxas"), d.deducoes[4]},
        {QStringLiteral("VL Líquido"), d.liquido()},
    };
    for (const Linha& l : linhas) {
        title.text(x, y, 30, 5, l.legenda, sans(10, true));
        title.text(x + 31, y, 12, 5, QStringLiteral("- R$"), sans(10));
        title.text(x + 43, y, 37, 5, l.valor.format(), sans(10), Qt::AlignRight);
        y += 6;
    }
    y += 6;
}

void TQr_Relatorio_Recibo::montarTexto(double& y)
{
    const double w = page.contentWidth();
    const DadosRecibo& d = dados_;
    const QString entidade = ctx().NomeEntidade.mid(3).left(50);
    title.text(0, y, w, 6, QStringLiteral("Recebi, da (o) ") + entidade, sans(11));
    y += 8;
    title.text(0, y, w, 6, QStringLiteral("A importância de R$ ") + d.valor.format(), sans(11));
    y += 10;
    title.text(0, y, w, 6, QStringLiteral("Valor Por Extenso:"), sans(11, true));
    y += 7;
    title.text(0, y, w, 12, QStringLiteral("(") + ValorPorExtenso(d.valor).trimmed() + QStringLiteral(")"), sans(11))
        .wrapped();
    y += 16;
    title.text(0, y, w, 6, QStringLiteral("Referente a :"), sans(11, true));
    y += 7;
    title.text(0, y, w, 30, d.historico, sans(11)).wrapped();
    y += 32;
    if (!d.banco.isEmpty() && !d.agencia.isEmpty() && !d.conta.isEmpty())
        title.text(0, y, w, 6,
                   QStringLiteral("Informações Bancárias: Banco(%1), Agência(%2), Conta(%3).")
                       .arg(d.banco, d.agencia, d.conta),
                   sans(11));
    y += 10;
    title.text(0, y, w, 6, QStringLiteral("Pelo qual dou plena e geral quitação."), sans(11));
    y += 14;
    title.text(0, y, w, 6, dataPorExtensoRecibo(d.data), sans(11), Qt::AlignRight);
    y += 24;
}

void TQr_Relatorio_Recibo::montarAssinatura(double& y)
{
    const double w = page.contentWidth();
    const DadosRecibo& d = dados_;
    title.text(0, y, w, 6, QStringLiteral("____________________________________________"), sans(11), Qt::AlignHCenter);
    y += 7;
    for (const QString& l : {d.nome, d.rotuloDocumento + QStringLiteral(" ") + d.documento, d.endereco, d.cidade}) {
        title.text(0, y, w, 5, l, sans(10), Qt::AlignHCenter);
        y += 5.5;
    }
    y += 10;
    const double caixa = (w - 10) / 2;
    const QString rotulos[] = {QStringLiteral("PAGUE - SE "), QStringLiteral("PAGO")};
    for (int i = 0; i < 2; ++i) {
        const double x = i * (caixa + 10);
        title.frame(x, y, caixa, 30);
        title.text(x + 2, y + 2, caixa - 4, 5, rotulos[i], sans(11, true), Qt::AlignHCenter);
        title.text(x + 2, y + 11, caixa - 4, 5, QStringLiteral("EM:       /         / "), sans(10));
        title.text(x + 2, y + 22, caixa - 4, 5, QStringLiteral("__________________"), sans(10), Qt::AlignHCenter);
    }
    y += 32;
}

} // namespace tavrin
