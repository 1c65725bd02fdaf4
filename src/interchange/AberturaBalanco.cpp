/*
 * Carries the opening rows of the cash table between year databases through a text file with one
 * record a line. The export reads them in a snapshot and writes them with the CAIXA record layout;
 * the import reads the file back with the same layout, so that layout fixes the column order on
 * both sides. Loading parses the whole file first, then deletes the old opening rows, takes the
 * numbering lock, renumbers and inserts. The import run wraps this in warnings, a backup and one
 * transaction, and turns each kind of failure into log lines and a result.
 */
#include "interchange/AberturaBalanco.h"

#include "core/Currency.h"
#include "core/Interaction.h"
#include "core/Windows1252.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/ContextoRotinas.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ExportacaoIntercambio.h"
#include "treasury/LancamentoCaixa.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

namespace {

// The one layout behind the select list, the written lines and the parsed fields; a column added
// to it reaches the export and the import together.
const TabelaIntercambio& registroCaixa()
{
    return tabelaIntercambio(u"CAIXA");
}

QString colunasCaixa()
{
    QStringList nomes;
    for (const CampoIntercambio& c : registroCaixa().campos)
        nomes << QString::fromLatin1(c.nome);
    return nomes.join(u", "_s);
}

// One field of line `numero` by its kind. Empty integers and dates are
// null, and so is an empty amount of a column that keeps null apart from
// 0,00 (the record writes it empty); any other amount is never empty;
// anything unreadable is refused, named.
db::Value valorAberturaBalanco(const QString& texto, const CampoIntercambio& campo, int numero)
{
    const QString nome = QString::fromLatin1(campo.nome);
    switch (campo.tipo) {
    case TipoCampoIntercambio::Texto:
        // Empty text stays an empty string here; the caller turns it into null for the columns
        // listed in nulosAberturaBalanco.
        return texto;
    case TipoCampoIntercambio::Inteiro: {
        if (texto.isEmpty())
            return db::Value::null();
        bool ok = false;
        const qlonglong n = texto.toLongLong(&ok);
        if (!ok)
            throw FalhaArquivoAberturaBalanco(u"campo %1: \"%2\" não é um número"_s.arg(nome, texto),
                                              kValorImportacaoDanificado, numero);
        return n;
    }
    case TipoCampoIntercambio::Data: {
        if (texto.isEmpty())
            return db::Value::null();
        // The day must exist as well as fit the pattern: "31/02/2022" is refused.
        const QDate d = QDate::fromString(texto, u"dd/MM/yyyy"_s);
        if (!d.isValid())
            throw FalhaArquivoAberturaBalanco(u"campo %1: data inválida \"%2\""_s.arg(nome, texto),
                                              kDataImportacaoDanificada, numero);
        return d;
    }
    case TipoCampoIntercambio::Valor: {
        if (texto.isEmpty() && campo.nuloVazio)
            return db::Value::null();
        // "#0.00" with a comma: "1234.50" would be read a hundred times larger.
        static const QRegularExpression formato(u"^-?[0-9]+(,[0-9]+)?$"_s);
        // The pattern is tested before parsing, so "1234,50" passes while "1.234,50" and an empty
        // text do not reach the parser and are refused.
        const auto v = formato.match(texto).hasMatch() ? Currency::parse(texto) : std::nullopt;
        if (!v)
            throw FalhaArquivoAberturaBalanco(u"campo %1: \"%2\" não é um valor no formato 0,00"_s.arg(nome, texto),
                                              kValorImportacaoDanificado, numero);
        // Further decimals are accepted in the file but not kept: "10,129" is loaded as 10,13.
        return v->rounded(2);
    }
    }
    return db::Value::null();
}

// Columns stored null when their field is empty (besides integers and dates).
const QSet<QString>& nulosAberturaBalanco()
{
    static const QSet<QString> nulos = {u"CHEQUE"_s, u"ANO_RP"_s, u"COMPLEMENTO"_s, u"CODRECEITA"_s, u"DOC_DEBAUT"_s};
    return nulos;
}

// One line of the file: its number there and its columns, in the record's
// field order.
struct LinhaAberturaBalanco {
    int numero = 0;
    db::Params campos;
};

// The file's rows; a line without its movement or registration date, or
// with a field that cannot be read, refuses the file before anything is
// deleted. Only a regular file is read (a FIFO would never end).
std::vector<LinhaAberturaBalanco> lerLinhasAberturaBalanco(const QString& arquivo)
{
    QByteArray bytes;
    try {
        bytes = bytesArquivoImportacao(arquivo);
    } catch (const ArquivoImportacaoAusente& e) {
        // A missing file is caught apart from the other read failures so that its log heading says
        // it was not found rather than unreadable.
        throw FalhaArquivoAberturaBalanco(QString::fromUtf8(e.what()), kArquivoImportacaoNaoEncontrado);
    } catch (const std::runtime_error& e) {
        throw FalhaArquivoAberturaBalanco(QString::fromUtf8(e.what()), kArquivoImportacaoIlegivel);
    }
    const TabelaIntercambio& t = registroCaixa();
    const int esperados = static_cast<int>(t.campos.size());
    std::vector<LinhaAberturaBalanco> linhas;
    for (const LinhaNumerada& bruta : linhasNumeradas(bytes)) {
        const QString texto = textoWindows1252(bruta.texto);
        // The count is checked before the fields are taken, because below they are paired with the
        // layout by position: one field too many would index past its end, and one too few would
        // leave a column out of the insert.
        if (const int lidos = LeitorLinhaIntercambio::contarCampos(texto); lidos != esperados)
            throw FalhaArquivoAberturaBalanco(u"%1 campos, o registro tem %2"_s.arg(lidos).arg(esperados),
                                              kLinhaImportacaoDanificada, bruta.numero);
        const QStringList campos = lerLinhaIntercambio(t, texto);
        LinhaAberturaBalanco linha{bruta.numero, {}};
        for (qsizetype i = 0; i < campos.size(); ++i) {
            const CampoIntercambio& campo = t.campos[static_cast<std::size_t>(i)];
            const QString nome = QString::fromLatin1(campo.nome);
            db::Value v = valorAberturaBalanco(campos[i], campo, bruta.numero);
            // Done here and not in the conversion because it depends on the column's name. A text
            // column outside the set keeps its empty string.
            if (campo.tipo == TipoCampoIntercambio::Texto && campos[i].isEmpty() &&
                nulosAberturaBalanco().contains(nome))
                v = db::Value::null();
            linha.campos.emplace_back(nome, v);
        }
        // Tested on the converted values, where an empty date has already become null.
        for (const char* obrigatoria : {"DATAMOV", "DATACAD"})
            for (const auto& [nome, v] : linha.campos)
                if (nome == QLatin1String(obrigatoria) && v.isNull())
                    throw FalhaArquivoAberturaBalanco(u"campo %1 vazio"_s.arg(nome), kDataImportacaoDanificada,
                                                      bruta.numero);
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

} // namespace

bool exportarAberturaBalanco(db::Database& banco, const QString& pasta, const QString& unidadeGestora,
                             const QString& competencia, const std::function<void(const QString&)>& linha,
                             const ProgressoAberturaBalanco& progresso)
{
    const auto avancar = [&](int feitas, int total) {
        if (progresso)
            progresso(feitas, total);
    };
    // An empty path needs its own test: QDir takes it as the current directory, which exists, and
    // the file would land there.
    if (pasta.isEmpty() || !QDir(pasta).exists()) {
        linha(kPastaInvalida);
        return false;
    }
    ConjuntoArquivosIntercambio conjunto(pasta);
    const int arquivo = conjunto.criar(nomeArquivoIntercambio(unidadeGestora, kTabelaAberturaBalanco, competencia));
    // The count and the rows are read in the same snapshot, so rows saved by others meanwhile
    // cannot make the gauge end short of its total or run past it.
    db::Transaction t(banco, db::TransactionOptions::readOnlySnapshot());
    const int total =
        static_cast<int>(banco.value(u"select count(*) from TBCAIXA where RD = 0 and OE = 0"_s, {}, &t).asInteger());
    avancar(0, total);
    int feitas = 0;
    db::Query q(banco, &t);
    // The column list comes from the layout, which is also what linhaIntercambio writes by.
    // Ordering by CODIGO keeps rows that share a code next to each other in the file.
    q.setSql(u"select "_s + colunasCaixa() + u" from TBCAIXA where RD = 0 and OE = 0 order by CODIGO, ID"_s);
    q.forEachRow([&](std::vector<db::Value>& l) {
        conjunto.escrever(arquivo, linhaIntercambio(registroCaixa(), l));
        avancar(++feitas, total);
    });
    // The file takes its final name after the reading has ended; an exception before this point
    // leaves an earlier export in place.
    t.commit();
    conjunto.concluir();
    return true;
}

bool carregarAberturaBalanco(db::Database& banco, db::Transaction& transacao, const QString& arquivo,
                             const std::function<void(const QString&)>& linha,
                             const ProgressoAberturaBalanco& progresso)
{
    // Everything is parsed into memory before the delete below, so a damaged last line is found
    // while the old rows are still there.
    std::vector<LinhaAberturaBalanco> linhas = lerLinhasAberturaBalanco(arquivo);
    const int total = static_cast<int>(linhas.size());
    const auto avancar = [&](int feitas) {
        if (progresso)
            progresso(feitas, total);
    };
    avancar(0);

    try {
        db::Query exclusao(banco, &transacao);
        exclusao.setSql(u"delete from TBCAIXA where RD = 0 and OE = 0"_s);
        exclusao.exec();
    } catch (const db::DbError& e) {
        // A lock timeout leaves as it came, because it means the database is busy and not that the
        // deletion was refused. The import run lets it through as well.
        if (e.isLockTimeout())
            throw;
        throw FalhaExclusaoAberturaBalanco(e.what());
    }
    // An empty file is a valid one: the old opening rows are gone and nothing replaces them.
    // Returning here also protects the use of linhas.front() further down.
    if (linhas.empty())
        return true;

    // Finds a column by name in a row and returns a reference into that row, so the reference is
    // good only while the row's list is not resized. A name outside the layout throws.
    const auto valor = [](const db::Params& p, QStringView nome) -> const db::Value& {
        for (const auto& [n, v] : p)
            if (n == nome)
                return v;
        throw std::out_of_range("coluna");
    };
    // The cash numbering lock every cash writer takes: a workstation saving
    // a cash row meanwhile numbers after these rows. Rows that shared a code
    // in the file (an entry and its retentions) share one here.
    travarNumeracaoCaixaImportacao(banco, transacao);
    QStringList codigosArquivo;
    for (const LinhaAberturaBalanco& l : linhas)
        codigosArquivo << valor(l.campos, u"CODIGO").asString();
    // The function expects the highest code in use, hence the minus 1. With 120 as the next free
    // code, two file rows that both carry code 7 receive 120.
    const std::vector<qint64> codigos =
        codigosCaixaImportados(proximoCodigoCaixa(banco, transacao) - 1, codigosArquivo);

    db::Query par(banco, &transacao);
    // A pair already registered keeps its ATIVA through the inner select, so an account source
    // that was switched off is not switched on again by the import; a new pair gets 'S'.
    par.setSql(u"update or insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) "
               u"values (:p, :t, coalesce((select ATIVA from TBTPPAGO where PCONTAS = :p and TPPAGO = :t), 'S')) "
               u"matching (PCONTAS, TPPAGO)"_s);
    QStringList colunas, marcas;
    // The first line can speak for the rest because each line passed the field count and was built
    // in layout order. The markers are therefore bound by position.
    for (const auto& [nome, v] : linhas.front().campos) {
        colunas << nome;
        marcas << u"?"_s;
    }
    db::Query insercao(banco, &transacao);
    insercao.setSql(u"insert into TBCAIXA (%1) values (%2)"_s.arg(colunas.join(u", "), marcas.join(u", ")));
    // The pair registered for each line names its account, and CHAVE its
    // counterpart: the year's chart must hold both, or the line refuses the
    // file, named.
    db::Query conta(banco, &transacao);
    conta.setSql(u"select count(*) from TBPCONTAS where CODIGO = :c"_s);
    QSet<qint64> contasNoPlano;
    // Looks an account up once and remembers it when found, since opening rows tend to repeat
    // accounts. A null code is let through unchecked. The message pads the code to five digits, so
    // account 42 is shown as 00042.
    const auto exigirNoPlano = [&](const db::Value& codigo, QStringView coluna, int numero) {
        if (codigo.isNull() || contasNoPlano.contains(codigo.asInteger()))
            return;
        conta.bind(u"c"_s, codigo);
        conta.open();
        const bool noPlano = conta.field(0).asInteger() > 0;
        // Closed before the possible throw and before the next line binds the same query again.
        conta.close();
        if (!noPlano)
            throw FalhaArquivoAberturaBalanco(
                u"a conta %1 (%2) não está no Plano de Contas deste exercício"_s.arg(
                    QString::number(codigo.asInteger()).rightJustified(5, u'0'), coluna.toString()),
                kLinhaImportacaoRecusada, numero);
        contasNoPlano.insert(codigo.asInteger());
    };
    bool completa = true;
    for (std::size_t n = 0; n < linhas.size(); ++n) {
        db::Params& p = linhas[n].campos;
        const int numero = linhas[n].numero;
        const qint64 codigo = codigos[n];
        // The code from the file gives way to the new one, and the invoice number and series are
        // dropped when the line has no invoice date. DATANF itself is not changed in this loop, so
        // the order of the columns does not matter.
        for (auto& [nome, v] : p) {
            if (nome == u"CODIGO")
                v = codigo;
            else if ((nome == u"NUMERONF" || nome == u"SERIENF") && valor(p, u"DATANF").isNull())
                v = db::Value::null();
        }
        const db::Value& codconta = valor(p, u"CODCONTA");
        const db::Value& chave = valor(p, u"CHAVE");
        exigirNoPlano(codconta, u"CODCONTA", numero);
        // A CHAVE of 0 stands for no counterpart, so it is not looked up in the chart.
        if (!chave.isNull() && chave.asInteger() != 0)
            exigirNoPlano(chave, u"CHAVE", numero);
        par.bind(u"p"_s, codconta);
        par.bind(u"t"_s, valor(p, u"TPPAGO"));
        try {
            // The pair is registered before its row goes in. Unlike a refused row below, a refused
            // pair ends the load with an exception, and the caller's transaction takes back the
            // deletion and the rows already inserted.
            par.exec();
        } catch (const db::DbError& e) {
            if (e.isLockTimeout() || e.hasCode(db::DbError::kUpdateConflict))
                throw;
            throw FalhaArquivoAberturaBalanco(e.message(), kLinhaImportacaoRecusada, numero);
        }
        // Parameters count from 0 and follow the order of the column list built from the first
        // line.
        for (std::size_t i = 0; i < p.size(); ++i)
            insercao.bind(static_cast<int>(i), p[i].second);
        try {
            insercao.exec();
        } catch (const db::DbError& e) {
            // Lock timeouts and update conflicts come from other users' work and not from the row,
            // so they stop the load. Other refusals are logged with the new code and the loop goes
            // on.
            if (e.isLockTimeout() || e.hasCode(db::DbError::kUpdateConflict))
                throw;
            linha(u"CODIGO CAIXA ("_s + QString::number(codigo) + u") já cadastrada no sistema."_s);
            completa = false;
        }
        // Refused rows count too, so the gauge reaches the total even when the answer is false.
        avancar(static_cast<int>(n) + 1);
    }
    return completa;
}

// The order matters: nothing is deleted until the user has agreed and the backup has been made.
// Each of those two steps has its own result, so the caller can tell a cancelled run from one
// without a backup.
ResultadoImportacao importarAberturaBalanco(db::Database& banco, const ContextoRotinas& contexto,
                                            const OpcoesImportacao& opcoes, const SaidaImportacao& saida,
                                            const FazerBackup& backup, const ProgressoAberturaBalanco& progresso)
{
    ui().warning(u"Certifique-se de que a competência ativa seja igual a dos arquivos o qual você deseja importar, "
                 u"que todos os usuários estejam fora do SISTEMA!\r\r"
                 u"COMPETÊNCIA ATIVA: "_s +
                     opcoes.competencia,
                 kCaptionSistema);
    if (!ui().question(kCaptionSistema,
                       u"Ao iniciar a importação dos arquivos, os dados relacionados a ABERTURA DE BALANÇO serão "
                       u"excluidos (É aconselhavel fazer um backup!).\r\rDeseja iniciar o procedimento?"_s))
        return ResultadoImportacao::Cancelada;
    saida.limpar();
    saida.linha(u"Realizando BACKUP..."_s);
    if (!backupAntesDaRotina(contexto, u"IMPORT"_s, backup))
        return ResultadoImportacao::SemBackup;

    const QString regra(32, u'_');
    saida.limpar();
    for (const QString& l : {regra, QString(), u"       IMPORTANDO ARQUIVOS       "_s, regra, QString()})
        saida.linha(l);
    // The name is built from the unit and the active month, so a file exported for another month
    // is not found even if it is in the folder.
    const QString arquivo =
        QDir(opcoes.pasta)
            .filePath(nomeArquivoIntercambio(opcoes.unidadeGestora, kTabelaAberturaBalanco, opcoes.competencia));
    // A refused file is headed by what is wrong with it, as the competência's
    // files are ("não encontrado" only when it is missing), over the file,
    // its line and why.
    const QString nome = QFileInfo(arquivo).fileName();
    // Stays false when the load throws, which brings the handled failures that do not return at
    // once to the same closing lines as a load with refused rows.
    bool completa = false;
    try {
        // A false answer is not an exception: the transaction still commits and the accepted rows
        // stay. An exception undoes the deletion along with the rows.
        banco.atomically(
            [&](db::Transaction& t) { completa = carregarAberturaBalanco(banco, t, arquivo, saida.linha, progresso); });
    } catch (const FalhaExclusaoAberturaBalanco&) {
        // This handler and the next come before the std::exception one, which would otherwise take
        // both, as they derive from std::runtime_error. It answers at once, with a message box in
        // place of the closing log lines.
        ui().error(u"Erro na exclusão dos dados. Informe a QUINTALEVA INFORMÁTICA."_s);
        return ResultadoImportacao::ErroExclusao;
    } catch (const FalhaArquivoAberturaBalanco& f) {
        saida.linha(f.titulo);
        // f.linha is 0 when the reason concerns the whole file, as with a missing one.
        saida.linha(linhaMotivoImportacao(nome, f.linha, QString::fromUtf8(f.what())));
    } catch (const db::DbError& e) {
        if (e.isLockTimeout())
            throw;
        saida.linha(kLinhaImportacaoRecusada);
        saida.linha(linhaMotivoImportacao(nome, 0, e.message()));
    } catch (const std::exception& e) {
        saida.linha(kErroLeituraImportacao);
        saida.linha(linhaMotivoImportacao(nome, 0, QString::fromUtf8(e.what())));
    }
    if (!completa) {
        saida.linha(QString());
        saida.linha(kErroImportarAberturaBalanco);
        saida.linha(QString());
        return ResultadoImportacao::LeitorFalhou;
    }
    saida.linha(linhaArquivoIntercambio(opcoes.pasta, opcoes.unidadeGestora, kTabelaAberturaBalanco, opcoes.competencia,
                                        u" foi importado com sucesso!"_s));
    saida.linha(QString());
    saida.linha(kImportacaoConcluida);
    ui().info(u"Importação Concluída. Confira os dados importados."_s);
    return ResultadoImportacao::Concluida;
}

} // namespace tavrin::intercambio
