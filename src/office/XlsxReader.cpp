#include "office/XlsxReader.h"

#include "office/FolhaPlanilha.h"
#include "office/LeituraPartes.h"
#include "office/PartesPlanilha.h"
#include "office/TextosPlanilha.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>

namespace tavrin::office {

using namespace detalhe;

namespace {

// A number as plain decimal text: 12345678909 rather than 1.2345678909E10.
QString numberText(double d)
{
    if (std::fabs(d) < 1e15 && d == std::floor(d))
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

} // namespace

std::pair<int, int> parseCellReference(const QString& ref)
{
    int i = 0, column = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (column > kUltimaColunaPlanilha)
            break;
        ++i;
    }
    bool ok = false;
    const int row = ref.mid(i).toInt(&ok);
    if (i == 0 || column > kUltimaColunaPlanilha || !ok || row < 1 || row > kUltimaLinhaPlanilha ||
        !ref.mid(i).front().isDigit())
        falhar(QStringLiteral("Planilha inválida: referência de célula \"%1\" malformada.").arg(ref));
    return {row, column};
}

QString columnLetters(int column)
{
    QString out;
    for (; column > 0; column = (column - 1) / 26)
        out.prepend(QChar(u'A' + (column - 1) % 26));
    return out;
}

QString Sheet::text(int row, int column) const
{
    if (!dados_ || column < 0 || column > 65535)
        return {};
    const Celula procurada{row, std::uint16_t(column), TipoCelula::Numero, 0};
    const auto& c = dados_->celulas;
    const auto it = std::lower_bound(c.begin(), c.end(), procurada, antes);
    if (it == c.end() || it->linha != row || it->coluna != column)
        return {};
    switch (it->tipo) {
    case TipoCelula::Compartilhado:
        return compartilhados_->texto(std::size_t(it->valor));
    case TipoCelula::Texto:
        return dados_->textos.texto(std::size_t(it->valor));
    case TipoCelula::Numero:
        return numberText(std::bit_cast<double>(it->valor));
    }
    return {};
}

QString Sheet::text(const QString& ref) const
{
    const auto [row, column] = parseCellReference(ref);
    return text(row, column);
}

QString Sheet::formula(int row, int column) const
{
    if (!dados_)
        return {};
    for (const FormulaCelula& f : dados_->formulas)
        if (f.linha == row && f.coluna == column)
            return QLatin1Char('=') + QString::fromStdString(f.texto);
    return {};
}

QString Sheet::formula(const QString& ref) const
{
    const auto [row, column] = parseCellReference(ref);
    return formula(row, column);
}

int Sheet::lastRow() const
{
    return dados_ && !dados_->celulas.empty() ? dados_->celulas.back().linha : 0;
}

QStringList Workbook::sheetNames() const
{
    QStringList out;
    for (const Sheet& s : sheets_)
        out << s.name();
    return out;
}

const Sheet& Workbook::sheet(int index) const
{
    if (index < 0 || index >= sheetCount())
        falhar(QStringLiteral("A planilha não tem a folha %1.").arg(index + 1));
    return sheets_[std::size_t(index)];
}

namespace {

struct FecharArquivoZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};

struct Conteudo {
    std::shared_ptr<const Textos> compartilhados;
    std::vector<std::pair<QString, std::shared_ptr<const DadosFolha>>> folhas;
};

Conteudo lerConteudo(const QString& path, Leitura& l)
{
    if (!QFile::exists(path))
        falhar(QStringLiteral("Arquivo não encontrado: %1").arg(path));
    int erro = 0;
    std::unique_ptr<zip_t, FecharArquivoZip> z(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro));
    if (!z)
        falhar(QStringLiteral("O arquivo %1 não é uma planilha Excel (.xlsx) válida.").arg(path));

    // The workbook part named by the package relationships (normally xl/workbook.xml).
    std::string wbPart = "xl/workbook.xml";
    for (const Relacao& r : lerRelacoes(z.get(), "", l))
        if (r.tipo.ends_with("/officeDocument"))
            wbPart = r.alvo;
    const std::vector<FolhaDeclarada> folhas = lerFolhasDeclaradas(z.get(), wbPart, l);
    std::map<std::string, std::string> alvos;
    for (Relacao& r : lerRelacoes(z.get(), wbPart, l))
        alvos[r.id] = std::move(r.alvo);

    auto compartilhados = std::make_shared<Textos>();
    std::set<std::string> lidos;
    for (const auto& [id, alvo] : alvos)
        if (alvo.find("sharedStrings") != std::string::npos && lidos.insert(alvo).second)
            lerTextosCompartilhados(z.get(), alvo, l, *compartilhados);

    // Each part once, whatever names it; each naming counts it again.
    Conteudo out;
    std::map<std::string, std::shared_ptr<const DadosFolha>> partes;
    for (const FolhaDeclarada& f : folhas) {
        const auto alvo = alvos.find(f.rid);
        if (alvo == alvos.end())
            falhar(QStringLiteral("Planilha inválida: folha \"%1\" sem conteúdo.").arg(f.nome));
        std::shared_ptr<const DadosFolha>& dados = partes[alvo->second];
        if (dados) {
            l.contarBytes(dados->bytes, alvo->second);
            l.contarCelulas(dados->celulas.size(), alvo->second);
        } else {
            dados = lerFolha(z.get(), alvo->second, l, *compartilhados);
        }
        out.folhas.emplace_back(f.nome, dados);
    }
    if (out.folhas.empty())
        falhar(QStringLiteral("Planilha inválida: nenhuma folha encontrada."));
    out.compartilhados = std::move(compartilhados);
    return out;
}

} // namespace

Workbook Workbook::open(const QString& path, UsoPlanilha* uso)
{
    Leitura l;
    l.arquivo = QFileInfo(path).fileName();
    const auto informar = [&] {
        if (uso)
            *uso = {l.bytes, l.celulas, l.memoria.pico};
    };
    try {
        Conteudo c = lerConteudo(path, l);
        Workbook out;
        for (auto& [nome, dados] : c.folhas) {
            Sheet s;
            s.name_ = nome;
            s.dados_ = std::move(dados);
            s.compartilhados_ = c.compartilhados;
            out.sheets_.push_back(std::move(s));
        }
        informar();
        return out;
    } catch (...) {
        informar();
        throw;
    }
}

} // namespace tavrin::office
