#include "treasury/conciliacao/ExtratoBbt.h"

#include "db/Database.h"
#include "db/Query.h"
#include "core/Windows1252.h"
#include "treasury/LancamentoCaixa.h"

#include <QFile>
#include <QStringDecoder>

namespace tavrin {

namespace {

const QString kSqlConta = QStringLiteral(R"(
select CONTA, BANCO from TBPCONTAS
 where TIPOCONTA = '1' and CONTA is not null and CA = '1' and GRUPO_CONTA = :grupo and CODIGO = :codigo)");

const QString kSqlApagarLinhas =
    QStringLiteral(R"(delete from TBCONFCONCILIACAO where CODCONTA = :conta and MMAA = :mmaa)");

const QString kSqlInserirLinha = QStringLiteral(R"(
insert into TBCONFCONCILIACAO (CODCONTA, DOCUMENTO, MMAA, VALOR, DATA, TIPO, DATACAD, OPERADOR, COD_LANCAMENTO,
                               DESC_LANCAMENTO)
values (:conta, :documento, :mmaa, :valor, :data, :tipo, :datacad, :operador, :cod, :descricao))");

constexpr int kCampos = 12;

bool digitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A control character in a field is no bank's text: a NUL would cut the
// text short wherever it is read back, the others garble the grids and the
// prints. TAB is ordinary text in a text file and stays.
void semControle(const QString& campo, int indice, int numero)
{
    for (QChar c : campo)
        if (c.unicode() < 0x20 && c != u'\t')
            throw ErroLinhaExtrato(numero, QStringLiteral("o campo %1 contém o caractere de controle 0x%2.")
                                               .arg(indice + 1)
                                               .arg(c.unicode(), 2, 16, QLatin1Char('0')));
}

// The fields of a line: the text before each ';', twelve of them.
QStringList campos(const QString& linha, int numero)
{
    QStringList r;
    int inicio = 0;
    while (r.size() < kCampos) {
        const int fim = linha.indexOf(u';', inicio);
        if (fim < 0)
            throw ErroLinhaExtrato(numero, QStringLiteral("a linha tem %1 campo(s) terminado(s) por ';' e são "
                                                          "necessários %2.")
                                               .arg(r.size())
                                               .arg(kCampos));
        r << linha.mid(inicio, fim - inicio);
        semControle(r.last(), static_cast<int>(r.size() - 1), numero);
        inicio = fim + 1;
    }
    return r;
}

// The file's text: UTF-8 when its bytes are valid UTF-8 (and then anything
// beyond ASCII is meant as UTF-8), otherwise the bank's "ANSI" file in
// Windows-1252.
QString textoDoExtrato(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        return textoWindows1252(bytes);
    return texto;
}

QString caber(const QString& valor, qsizetype largura, const char* campo, int numero)
{
    if (valor.size() > largura)
        throw ErroLinhaExtrato(
            numero,
            QStringLiteral("o campo %1 tem mais de %2 caracteres.").arg(QString::fromLatin1(campo)).arg(largura));
    return valor;
}

LinhaExtrato linhaExtrato(const QStringList& c, int numero)
{
    LinhaExtrato l;
    const QString& data = c[3];
    if (data.size() != 8 || !digitos(data))
        throw ErroLinhaExtrato(numero, QStringLiteral("data \"%1\" fora do formato DDMMAAAA.").arg(data));
    l.DATA = QDate(data.mid(4, 4).toInt(), data.mid(2, 2).toInt(), data.left(2).toInt());
    if (!l.DATA.isValid())
        throw ErroLinhaExtrato(numero, QStringLiteral("data \"%1\" inválida.").arg(data));

    l.DOCUMENTO = c[7].mid(6, 11);
    l.COD_LANCAMENTO = caber(c[8], 5, "código do lançamento", numero);
    l.DESC_LANCAMENTO = caber(c[9], 50, "descrição", numero);

    const QString& valor = c[10];
    if (!digitos(valor))
        throw ErroLinhaExtrato(numero, QStringLiteral("valor \"%1\" não é formado só por dígitos.").arg(valor));
    QString significativo = valor;
    while (significativo.size() > 1 && significativo.startsWith(u'0'))
        significativo.remove(0, 1);
    if (significativo.size() > 16)
        throw ErroLinhaExtrato(numero, QStringLiteral("valor \"%1\" grande demais.").arg(valor));
    l.VALOR = Currency::fromCents(significativo.toLongLong());
    l.TIPO = caber(c[11], 1, "D/C", numero);
    return l;
}

ResultadoImportacao resultado(const QString& mensagem, MsgIcon icone)
{
    ResultadoImportacao r;
    r.mensagem = mensagem;
    r.icone = icone;
    return r;
}

} // namespace

const QString kMsgContaNaoLocalizadaExtrato =
    QStringLiteral("Conta não localizada ou não pertence a este grupo de trabalho.");
const QString kMsgFalhaLeituraExtrato = QStringLiteral("Falha na leitura do arquivo.");
const QString kMsgErroImportacaoExtrato = QStringLiteral("Erro na importação do extrato da conta.");
const QString kMsgImportacaoExtratoConcluida = QStringLiteral("Importação Concluida.");
const QString kMsgBancoNaoImportado =
    QStringLiteral("Somente extratos de contas do banco 001 podem ser importados. Nenhuma linha foi importada.");

QString mensagemExtratoOutraConta(const QString& conta)
{
    return QStringLiteral("O extrato bancário selecionado não corresponde a conta ") + conta +
           QStringLiteral(". Por favor selecione o extrato correspondente.");
}

ExtratoBbt lerExtratoBbt(const QByteArray& bytes)
{
    QStringList linhas = textoDoExtrato(bytes).split(u'\n');
    for (QString& l : linhas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();

    ExtratoBbt extrato;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const int numero = static_cast<int>(i + 1);
        const QStringList c = campos(linhas[i], numero);
        if (i == 0)
            extrato.conta = c[1];
        extrato.linhas.push_back(linhaExtrato(c, numero));
    }
    return extrato;
}

ResultadoImportacao importarExtratoBbt(db::Database& banco, const QString& codigoConta, const QString& arquivo,
                                       const QString& competencia, int grupoTrabalho, const QString& operador,
                                       const QDate& hoje)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return resultado(kMsgFalhaLeituraExtrato, MsgIcon::Warning);
    const QByteArray bytes = f.readAll();
    f.close();

    if (!somenteDigitos(codigoConta) || codigoConta.size() > 9)
        return resultado(kMsgContaNaoLocalizadaExtrato, MsgIcon::Warning);
    const int codigo = codigoConta.toInt();
    db::Query conta(banco);
    conta.setSql(kSqlConta);
    conta.bind({{QStringLiteral("grupo"), grupoTrabalho}, {QStringLiteral("codigo"), codigo}});
    conta.open();
    if (conta.isEmpty())
        return resultado(kMsgContaNaoLocalizadaExtrato, MsgIcon::Warning);
    const QString numeroConta = conta.field(QStringLiteral("CONTA")).asString();

    // The account number of the first line, read before the whole file is
    // checked: a statement of another account is refused as such.
    const QString texto = textoDoExtrato(bytes);
    const QStringList campos1 = texto.left(texto.indexOf(u'\n')).split(u';');
    const QString contaExtrato = campos1.size() > 2 ? campos1[1] : QString();
    if (contaExtrato != numeroConta)
        return resultado(mensagemExtratoOutraConta(numeroConta), MsgIcon::Warning);

    bool numerico = false;
    const int bancoConta = conta.field(QStringLiteral("BANCO")).asString().trimmed().toInt(&numerico);
    if (!numerico)
        return resultado(kMsgFalhaLeituraExtrato, MsgIcon::Warning);
    if (bancoConta != 1)
        return resultado(kMsgBancoNaoImportado, MsgIcon::Warning);

    ExtratoBbt extrato;
    try {
        extrato = lerExtratoBbt(bytes);
    } catch (const ErroLinhaExtrato& e) {
        return resultado(kMsgErroImportacaoExtrato + QStringLiteral("\rLinha %1: %2").arg(e.linha()).arg(e.motivo()),
                         MsgIcon::Error);
    }

    try {
        banco.atomically([&](db::Transaction& t) {
            banco.execute(kSqlApagarLinhas, {{"conta", codigo}, {"mmaa", competencia}}, &t);
            for (const LinhaExtrato& l : extrato.linhas)
                banco.execute(kSqlInserirLinha,
                              {{"conta", codigo},
                               {"documento", l.DOCUMENTO},
                               {"mmaa", competencia},
                               {"valor", l.VALOR},
                               {"data", l.DATA},
                               {"tipo", l.TIPO},
                               {"datacad", hoje},
                               {"operador", operador},
                               {"cod", l.COD_LANCAMENTO},
                               {"descricao", l.DESC_LANCAMENTO}},
                              &t);
        });
    } catch (const std::exception& e) {
        return resultado(kMsgErroImportacaoExtrato + QStringLiteral("\r") + QString::fromUtf8(e.what()),
                         MsgIcon::Error);
    }
    ResultadoImportacao r = resultado(kMsgImportacaoExtratoConcluida, MsgIcon::Information);
    r.importado = true;
    r.linhas = static_cast<int>(extrato.linhas.size());
    return r;
}

} // namespace tavrin
